// The converter's dialog and application: the log, the two ways to start a batch, and the
// command line, which converts its files as one drop without showing the dialog.
#include "scrimig/cscrimig_dlg.h"

#include <cstdio>

#include "scrimig/resources.h"
#include "win32/commdlg.h"
#include "win32/shell32.h"

namespace {

constexpr char kVersion[] = "10.0";
constexpr char kDefaultExtension[] = "*.csc";
constexpr char kFilter[] = "Script Files (*.csc)|*.csc|AllFiles(*.*)|*.*|";
// The file dialog's name buffer: room for a selection of thousands of files, so that no
// selection ends the dialog as if it was cancelled.
constexpr DWORD kSelectionBufferSize = 1 << 20;
constexpr int kHelpCommand = 0xE146; // ID_HELP

// WM_GETTEXT counts the NUL in the size it is given but not in the length it returns. The buffer
// is therefore one larger, and the last resize keeps just what was copied.
std::string WindowText(HWND window) {
    const LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
    std::string text(size_t(length) + 1, '\0');
    text.resize(size_t(SendMessageA(window, WM_GETTEXT, WPARAM(length + 1), LPARAM(text.data()))));
    return text;
}

} // namespace

// The handlers are not virtual: MFC finds them through this map, and one without an entry would
// not be called.
BEGIN_MESSAGE_MAP(CScrimigDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_CONVERT_FILES, OnConvertFiles)
ON_WM_DROPFILES()
END_MESSAGE_MAP()

CScrimigDlg::CScrimigDlg(CWnd *pParent)
    : CDialog(IDD_CSCRIMIG_DIALOG, pParent), m_hIcon(AfxGetApp()->LoadIcon(IDR_MAINFRAME)) {}

// The base call comes first because it sets up the dialog that the steps below work on.
BOOL CScrimigDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    CWnd *log = GetDlgItem(IDC_LOG);
    if (log) {
        // With EM_FMTLINES on, the text read back from the log includes the breaks of wrapped
        // lines, so FinalLog prints them as they were shown.
        log->SendMessage(EM_FMTLINES, TRUE);
        char introduction[1024] = {};
        LoadStringA(GetModuleHandleA(nullptr), IDS_INTRODUCTION, introduction, sizeof introduction);
        log->SetWindowText(
            (std::string("   CScrimig ") + kVersion + "\r\n" + introduction).c_str());
    }
    return TRUE;
}

// The window test must come before GetDlgItem: in a command-line batch the dialog object exists
// but its window was never created.
void CScrimigDlg::AppendLog(const std::string &text) {
    CWnd *log = m_hWnd ? GetDlgItem(IDC_LOG) : nullptr;
    if (!log) {
        std::printf("%s\n", text.c_str());
        return;
    }
    DWORD start = 0, end = 0;
    log->SendMessage(EM_GETSEL, WPARAM(&start), LPARAM(&end));
    const LRESULT length = log->SendMessage(WM_GETTEXTLENGTH);
    // An empty selection at the very end makes EM_REPLACESEL insert there instead of overwriting
    // what the user has selected.
    log->SendMessage(EM_SETSEL, WPARAM(length), LPARAM(length));
    log->SendMessage(EM_SCROLLCARET);
    // The break goes before the text, so the log does not end in an empty line; an edit control
    // needs both CR and LF for it.
    const std::string line = "\r\n" + text;
    log->SendMessage(EM_REPLACESEL, FALSE, LPARAM(line.c_str()));
    // Text was added only after the old end, so the saved positions still mark the same
    // characters.
    log->SendMessage(EM_SETSEL, WPARAM(start), LPARAM(end));
}

void CScrimigDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    CDialog::OnSysCommand(nID, lParam);
}

// The log must be read here, while its control still exists; InitInstance prints it after DoModal
// has returned.
void CScrimigDlg::OnDestroy() {
    if (CWnd *log = GetDlgItem(IDC_LOG))
        m_finalLog = WindowText(log->m_hWnd);
    WinHelp(0L, HELP_QUIT);
    CDialog::OnDestroy();
}

// Only a minimized window draws its own icon. The icon is centred: a client width of 36 and an
// icon of 32 put it at (36 - 32 + 1) / 2 = 2.
void CScrimigDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    RECT rect;
    GetClientRect(&rect);
    const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    dc.DrawIcon((rect.right - cx + 1) / 2, (rect.bottom - cy + 1) / 2, m_hIcon);
}

HCURSOR CScrimigDlg::OnQueryDragIcon() {
    return static_cast<HCURSOR>(m_hIcon);
}

void CScrimigDlg::OnConvertFiles() {
    CFileDialog dialog(TRUE, kDefaultExtension, NULL,
                       OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_LONGNAMES | OFN_FILEMUSTEXIST |
                           OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                       kFilter, this);
    std::vector<char> names(kSelectionBufferSize, '\0');
    // The dialog writes the selection into this buffer and GetNextPathName reads it from there, so
    // `names` must stay alive and unchanged until the loop is over.
    dialog.m_ofn.lpstrFile = names.data();
    dialog.m_ofn.nMaxFile = kSelectionBufferSize;
    if (dialog.DoModal() != IDOK)
        return;
    try {
        // GetNextPathName moves `pos` on and sets it to null after the last name, which ends the
        // loop.
        for (POSITION pos = dialog.GetStartPosition(); pos;)
            ConvertOneFile(dialog.GetNextPathName(pos));
    } catch (scrimig::Exp) {
        // The batch stopped: its counts go on into the next batch's summary.
        return;
    }
    FinishBatch();
}

// Both drops and command-line names come through here. A StopBatch leaves the remaining names
// untouched and without an outcome.
void CScrimigDlg::ConvertDroppedNames(const std::vector<std::string> &names) {
    try {
        for (const std::string &name : names) {
            // A name longer than the drop's buffer would be cut to the name of another file.
            if (name.size() >= kDropNameSize)
                RefuseOneFile(name.substr(0, kDropNameSize - 1).c_str(),
                              scrimig::msg::InputNotOpened);
            else
                ConvertOneFile(name.c_str());
        }
    } catch (scrimig::Exp) {
        // The batch stopped; its summary follows all the same.
    }
    FinishBatch();
}

void CScrimigDlg::OnDropFiles(HDROP hDropInfo) {
    const UINT count = DragQueryFileA(hDropInfo, 0xFFFFFFFF, NULL, 0);
    std::vector<std::string> names;
    for (UINT i = 0; i < count; ++i) {
        // Called without a buffer, DragQueryFileA returns the name's length without its NUL. The
        // next call passes one more, for the NUL that lands on the string's own terminator.
        std::string name(DragQueryFileA(hDropInfo, i, NULL, 0), '\0');
        DragQueryFileA(hDropInfo, i, name.data(), UINT(name.size() + 1));
        names.push_back(std::move(name));
    }
    ConvertDroppedNames(names);
    // DragFinish frees the drop's memory, so it comes after the last query.
    DragFinish(hDropInfo);
}

// The outcome is recorded before the exception goes on, so the file that stopped a batch is still
// counted as abandoned.
void CScrimig::ConvertOneFile(const char *path) {
    try {
        outcomes.push_back(ConvertFile(path));
    } catch (scrimig::Exp) {
        outcomes.push_back(scrimig::FileOutcome::Abandoned);
        throw;
    }
}

void CScrimig::RefuseOneFile(const char *path, int messageId) {
    RefuseFile(path, messageId);
    outcomes.push_back(scrimig::FileOutcome::Abandoned);
}

// The first call returns the size with the NUL, the second the length without it: "a.csc" in C:\x
// needs 11 and gives 10. A second result of 0 or not below the first means the path was not
// written whole.
std::vector<std::string> AbsolutePaths(const std::vector<std::string> &names) {
    std::vector<std::string> paths;
    for (const std::string &name : names) {
        const DWORD needed = GetFullPathNameA(name.c_str(), 0, nullptr, nullptr);
        std::string full(needed, '\0');
        const DWORD length =
            needed ? GetFullPathNameA(name.c_str(), needed, full.data(), nullptr) : 0;
        // A name that cannot be made absolute is passed on as it stands, to fail when opened.
        paths.push_back(length && length < needed ? full.substr(0, length) : name);
    }
    return paths;
}

BEGIN_MESSAGE_MAP(CScrimigApp, CWinApp)
ON_COMMAND(kHelpCommand, CWinApp::OnHelp)
END_MESSAGE_MAP()

CScrimigApp::~CScrimigApp() {
    // The application owns the dialog, and m_pMainWnd only points to the same object. The pointer
    // is null if InitInstance never ran, which delete allows.
    delete m_dialog;
}

// Both paths return FALSE, which tells MFC not to start the main message loop: the batch or the
// modal dialog is already over.
BOOL CScrimigApp::InitInstance() {
    m_dialog = new CScrimig;
    m_pMainWnd = m_dialog;
    if (!m_commandFiles.empty()) {
        m_exitCode = ConvertCommandFiles();
        return FALSE;
    }
    m_dialog->DoModal();
    // No window is shown here: what the dialog showed goes to standard output.
    std::printf("%s\n\nName the scripts to convert on the command line.\n",
                m_dialog->FinalLog().c_str());
    return FALSE;
}

int CScrimigApp::ExitInstance() {
    CWinApp::ExitInstance();
    // The batch's result replaces the base class's exit code; it stays 0 after a run with the
    // dialog.
    return m_exitCode;
}

int CScrimigApp::ConvertCommandFiles() {
    m_dialog->outcomes.clear();
    m_dialog->ConvertDroppedNames(AbsolutePaths(m_commandFiles));
    const auto &outcomes = m_dialog->outcomes;
    // The sizes differ when a batch stopped early: three names with a stop at the second give two
    // outcomes, so the exit code is 1. Errors on single lines do not count here, as their file is
    // still Converted.
    bool allDone = outcomes.size() == m_commandFiles.size();
    for (scrimig::FileOutcome outcome : outcomes)
        allDone = allDone && outcome != scrimig::FileOutcome::Abandoned;
    return allDone ? 0 : 1;
}
