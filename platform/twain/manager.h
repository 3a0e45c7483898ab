// The source manager: the applications that opened it, their open sources, the catalogue of
// sources, and the routing of every triplet through the state table.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "catalogue.h"
#include "session.h"
#include "triplets.h"
#include "tvxplat/twain_record.h"
#include "twain/twain.h"

namespace tvx::twain {

class SourceManager {
public:
    static SourceManager &the();

    TW_UINT16 entry(pTW_IDENTITY origin, pTW_IDENTITY destination, TW_UINT32 group, TW_UINT16 data,
                    TW_UINT16 message, TW_MEMREF pointer);
    // The answer to a call that could not be carried out (it ran out of memory): TWRC_FAILURE,
    // with the condition kept where the call's status would be asked.
    TW_UINT16 fail_call(pTW_IDENTITY origin, pTW_IDENTITY destination, TW_UINT16 condition);

    // The record of answered triplets (tvxplat/twain_record.h).
    void record_triplets(bool on);
    size_t recorded_triplets(TvxTwainTriplet *out, size_t capacity);

private:
    struct Application {
        TW_IDENTITY identity{};
        HWND parent = nullptr;
        TW_UINT16 condition = TWCC_SUCCESS;
        int listed = -1; // the source MSG_GETNEXT gives next; -1 before MSG_GETFIRST
        std::map<TW_UINT32, std::unique_ptr<SourceSession>> sessions;
    };

    // A new platform root: everything from the previous one is dropped.
    void forget_if_root_changed();
    Application *application(const TW_IDENTITY *origin);
    SourceSession *session(Application *app, const TW_IDENTITY *source) const;
    static int state_of(const Application *app);
    // Records a failure where DAT_STATUS will find it.
    TW_UINT16 fail(Application *app, SourceSession *session, TW_UINT16 condition);
    TW_UINT16 answer(Application *app, SourceSession *session, Outcome outcome);

    TW_UINT16 route(Application *app, SourceSession *addressed, const TripletRule *rule,
                    pTW_IDENTITY origin, TW_MEMREF pointer, TW_UINT32 group, TW_UINT16 data,
                    TW_UINT16 message);
    TW_UINT16 open_manager(pTW_IDENTITY origin, TW_MEMREF pointer);
    TW_UINT16 close_manager(Application &app);
    TW_UINT16 status(Application *app, SourceSession *session, TW_MEMREF pointer);
    TW_UINT16 identity(Application &app, TW_UINT16 message, pTW_IDENTITY pointer);
    TW_UINT16 open_source(Application &app, pTW_IDENTITY source);
    TW_UINT16 user_select(Application &app, pTW_IDENTITY source);
    void record(const TW_IDENTITY *origin, TW_UINT32 group, TW_UINT16 data, TW_UINT16 message,
                TW_MEMREF pointer, TW_UINT16 rc);

    std::recursive_mutex lock_;
    uint32_t rootGeneration_ = 0;
    std::map<TW_UINT32, Application> applications_;
    TW_UINT16 unopenedCondition_ = TWCC_SUCCESS; // callers that have not opened the manager
    TW_UINT32 nextApplication_ = 1;
    TW_UINT32 nextSource_ = 1;
    Catalogue catalogue_;
    // The condition of the call being answered, when it failed.
    TW_UINT16 callCondition_ = TWCC_SUCCESS;
    bool recording_ = false;
    std::vector<TvxTwainTriplet> record_;
};

} // namespace tvx::twain
