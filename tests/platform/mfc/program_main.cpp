// A program run through AfxWinMain as the converter is: its application runs one modal dialog
// whose icon, help and file dialog a simulated user exercises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/afxwin.h"
#include "tvxplat/resources.h"
#include "tvxplat/testing.h"
#include "tvxplat/ui_driver.h"

namespace {

enum { kDialogId = 102, kIcon = 133, kConvert = 1005, kHelpCommand = 0xE146 };

const TvxDialogItem kItems[] = {
    {IDCANCEL, "BUTTON", "E&xit", BS_PUSHBUTTON, 225, 182, 50, 16, 0},
    {kConvert, "BUTTON", "&Convert File(s)...", BS_DEFPUSHBUTTON, 9, 182, 119, 16, 0},
};
const TvxDialogTemplate kDialog = {DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU |
                                       WS_MINIMIZEBOX,
                                   0,
                                   0,
                                   285,
                                   201,
                                   "Program",
                                   "MS Sans Serif",
                                   8,
                                   kItems,
                                   sizeof kItems / sizeof kItems[0],
                                   WS_EX_ACCEPTFILES | WS_EX_APPWINDOW};
const TvxDialogResource kDialogs[] = {{{kDialogId, nullptr}, &kDialog}};
const TvxModuleResources kTables = {nullptr, 0, nullptr, 0, kDialogs, 1};

} // namespace

TVX_MODULE_RESOURCES(kTables)

namespace {

class CProgramDlg : public CDialog {
public:
    CProgramDlg() : CDialog(kDialogId), m_hIcon(AfxGetApp()->LoadIcon(kIcon)) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetIcon(m_hIcon, TRUE);
        SetIcon(m_hIcon, FALSE);
        return TRUE;
    }

    HICON m_hIcon;
    std::vector<std::string> picked;

protected:
    void OnSysCommand(UINT nID, LPARAM lParam) { CDialog::OnSysCommand(nID, lParam); }
    void OnDestroy() {
        WinHelp(0L, HELP_QUIT);
        CDialog::OnDestroy();
    }
    void OnPaint() {
        if (!IsIconic()) {
            CDialog::OnPaint();
            return;
        }
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        RECT rect;
        GetClientRect(&rect);
        int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
        dc.DrawIcon((rect.right - cx + 1) / 2, (rect.bottom - cy + 1) / 2, m_hIcon);
    }
    HCURSOR OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }
    void OnConvertFiles() {
        CFileDialog dialog(TRUE, "*.csc", NULL,
                           OFN_EXPLORER | OFN_LONGNAMES | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST |
                               OFN_HIDEREADONLY,
                           "Script Files (*.csc)|*.csc|AllFiles(*.*)|*.*|", this);
        if (dialog.DoModal() == IDOK)
            picked.push_back(std::string(dialog.GetPathName()));
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProgramDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(kConvert, OnConvertFiles)
END_MESSAGE_MAP()

class CProgramApp : public CWinApp {
public:
    ~CProgramApp() override { delete dialog; }
    BOOL InitInstance() override {
        AfxEnableControlContainer();
        Enable3dControls();
        dialog = new CProgramDlg;
        m_pMainWnd = dialog;
        result = dialog->DoModal();
        return FALSE;
    }
    CProgramDlg *dialog = nullptr;
    INT_PTR result = 0;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProgramApp, CWinApp)
ON_COMMAND(kHelpCommand, CWinApp::OnHelp)
END_MESSAGE_MAP()

CProgramApp theApp;

class Program : public tvx::testing::PlatformTest {
protected:
    void TearDown() override {
        tvx::ui::reset();
        PlatformTest::TearDown();
    }
};

TEST_F(Program, RunsItsModalDialogThroughTheScriptedUser) {
    write_file("C:\\scripts\\a.csc", "x");
    LRESULT dragIcon = 0;
    std::vector<TvxHelpCall> helpWhileOpen;
    tvx::testing::UiScript()
        .choose_file("C:\\scripts\\a.csc")
        .click(kConvert)
        .choose_file("")
        .click(kConvert)
        .then([&](HWND d) {
            dragIcon = SendMessageA(d, WM_QUERYDRAGICON, 0, 0);
            EXPECT_TRUE(theApp.OnCmdMsg(kHelpCommand, 0)) << "the help command has a handler";
            helpWhileOpen = tvx::ui::help_calls();
            ShowWindow(d, SW_MINIMIZE);
            InvalidateRect(d, nullptr, TRUE);
            UpdateWindow(d);
        })
        .close();
    EXPECT_EQ(AfxWinMain(GetModuleHandleA(nullptr), NULL, NULL, SW_SHOW), 0);
    EXPECT_EQ(theApp.result, IDCANCEL) << "the close box cancels";
    ASSERT_NE(theApp.dialog, nullptr);
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kIcon));
    EXPECT_EQ(theApp.dialog->picked, std::vector<std::string>{"C:\\scripts\\a.csc"})
        << "the second file dialog was cancelled";
    EXPECT_EQ(dragIcon, reinterpret_cast<LRESULT>(icon));
    ASSERT_EQ(helpWhileOpen.size(), 1u);
    EXPECT_EQ(helpWhileOpen[0].command, UINT(HELP_FINDER));

    std::vector<TvxIconDraw> icons = tvx::ui::drawn_icons();
    ASSERT_EQ(icons.size(), 1u) << "the minimised dialog painted its icon";
    EXPECT_EQ(icons[0].icon, icon);
    std::vector<TvxHelpCall> help = tvx::ui::help_calls();
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(help[1].command, UINT(HELP_QUIT)) << "closing quits help";
}

} // namespace
