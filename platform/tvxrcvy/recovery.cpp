// The crash-recovery stand-in: every entry records its call and reports the exception handled.
#include <cstdio>
#include <mutex>
#include <vector>

#include "tvxplat/rcvy_testing.h"
#include "tvxrcvy/tvxrcvy.h"

namespace {

#define EXCEPTION_EXECUTE_HANDLER 1

class CallLog {
public:
    static CallLog &the() {
        static CallLog log;
        return log;
    }

    void add(const char *entry, DWORD code = 0, const tagMSG *msg = nullptr,
             void **exception = nullptr) {
        TvxRcvyCall call = {};
        std::snprintf(call.entry, sizeof call.entry, "%s", entry);
        call.code = code;
        call.msg = msg;
        call.exception = exception;
        std::lock_guard guard(lock_);
        calls_.push_back(call);
    }
    int count() {
        std::lock_guard guard(lock_);
        return int(calls_.size());
    }
    bool get(int index, TvxRcvyCall &call) {
        std::lock_guard guard(lock_);
        if (index < 0 || size_t(index) >= calls_.size())
            return false;
        call = calls_[size_t(index)];
        return true;
    }
    void reset() {
        std::lock_guard guard(lock_);
        calls_.clear();
        notify_ = nullptr;
    }
    RCVNOTIFYPROC swap_notify(RCVNOTIFYPROC proc) {
        std::lock_guard guard(lock_);
        RCVNOTIFYPROC previous = notify_;
        notify_ = proc;
        return previous;
    }
    RCVNOTIFYPROC notify() {
        std::lock_guard guard(lock_);
        return notify_;
    }

private:
    std::mutex lock_;
    std::vector<TvxRcvyCall> calls_;
    RCVNOTIFYPROC notify_ = nullptr;
};

} // namespace

extern "C" {

TVX_EXPORT BOOL WINAPI _RCV_InitHandler(void) {
    CallLog::the().add("_RCV_InitHandler");
    return TRUE;
}

TVX_EXPORT BOOL WINAPI _RCV_UnInitHandler(void) {
    CallLog::the().add("_RCV_UnInitHandler");
    return TRUE;
}

TVX_EXPORT BOOL WINAPI _RCV_InitThreadHandler(void) {
    CallLog::the().add("_RCV_InitThreadHandler");
    return TRUE;
}

TVX_EXPORT LRESULT WINAPI _RCV_ProcessWndProcException(DWORD code, const tagMSG *msg,
                                                       void **exception) {
    CallLog::the().add("_RCV_ProcessWndProcException", code, msg, exception);
    if (RCVNOTIFYPROC notify = CallLog::the().notify())
        notify(code);
    return 1;
}

TVX_EXPORT LONG WINAPI _RCV_ExceptionHandler(DWORD code) {
    CallLog::the().add("_RCV_ExceptionHandler", code);
    return EXCEPTION_EXECUTE_HANDLER;
}

TVX_EXPORT RCVNOTIFYPROC WINAPI _RCV_SetNotificationProc(RCVNOTIFYPROC proc) {
    CallLog::the().add("_RCV_SetNotificationProc");
    return CallLog::the().swap_notify(proc);
}

TVX_EXPORT int TvxRcvyCallCount(void) {
    return CallLog::the().count();
}

TVX_EXPORT BOOL TvxRcvyGetCall(int index, TvxRcvyCall *call) {
    return call && CallLog::the().get(index, *call) ? TRUE : FALSE;
}

TVX_EXPORT void TvxRcvyReset(void) {
    CallLog::the().reset();
}

} // extern "C"
