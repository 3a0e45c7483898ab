// The converter's dialog: its log, the file dialog and dropped files that start a batch, and
// the class that binds the dialog to the conversion driver.
#pragma once

#include <string>
#include <vector>

#include "mfc/afxwin.h"
#include "scrimig/converter.h"

class CScrimigDlg : public CDialog {
public:
    explicit CScrimigDlg(CWnd *pParent = NULL);

    BOOL OnInitDialog() override;
    // Converts one file of a batch; throws scrimig::StopBatch to end the batch.
    virtual void ConvertOneFile(const char *path) = 0;
    // Logs the end of a batch.
    virtual void FinishBatch() = 0;
    // Logs a file of a batch that is not converted: its name could not be taken whole.
    virtual void RefuseOneFile(const char *path, int messageId) = 0;

    // Adds a line at the end of the log, keeping the selection; without a window (a batch
    // named on the command line) the line goes to standard output.
    void AppendLog(const std::string &text);
    // The files of one drop, in order, as OnDropFiles converts them; the summary follows.
    void ConvertDroppedNames(const std::vector<std::string> &names);
    // The log's text as it stood when the dialog closed.
    const std::string &FinalLog() const { return m_finalLog; }

    // The name buffer of a drop, as the shell gives it.
    static constexpr UINT kDropNameSize = MAX_PATH;

protected:
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnDestroy();
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnConvertFiles();
    void OnDropFiles(HDROP hDropInfo);

    HICON m_hIcon;
    std::string m_finalLog;

    DECLARE_MESSAGE_MAP()
};

class CScrimig : public CScrimigDlg, public scrimig::Converter {
public:
    void ConvertOneFile(const char *path) override;
    void FinishBatch() override { ShowSummary(); }
    void RefuseOneFile(const char *path, int messageId) override;
    void Log(const std::string &text) override { AppendLog(text); }

    // What became of each file since the last summary was asked for.
    std::vector<scrimig::FileOutcome> outcomes;
};

class CScrimigApp : public CWinApp {
public:
    ~CScrimigApp() override;
    BOOL InitInstance() override;
    int ExitInstance() override;

    // Files named on the command line: converted as one drop, without the dialog.
    std::vector<std::string> m_commandFiles;
    CScrimig *m_dialog = nullptr;

private:
    // The exit code of a command-line batch: 0 when every file converted or was already.
    int ConvertCommandFiles();

    int m_exitCode = 0;

    DECLARE_MESSAGE_MAP()
};

// The command line's names made absolute against the current folder.
std::vector<std::string> AbsolutePaths(const std::vector<std::string> &names);

extern CScrimigApp theApp;
