// Routing of triplets: state checks from the table, the manager's own triplets (DAT_PARENT,
// DAT_IDENTITY, DAT_STATUS) and hand-over of source triplets to their session.
#include "manager.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "select_dialog.h"
#include "settings.h"
#include "tvxplat/root.h"

namespace tvx::twain {

// Takes triplets through one path under one lock: entry finds the calling application and the
// addressed session by Id, route applies scripted faults, the state check and the hand-over, and
// the finished call is recorded if recording is on. The manager's own failures go through fail,
// which keeps the condition with the session, the application or the manager until DAT_STATUS
// asks. The catalogue is loaded for the first application and unloaded once none is left.
SourceManager &SourceManager::the() {
    // Never destroyed: sources left open at exit are not closed behind the process's back.
    static SourceManager *manager = new SourceManager;
    return *manager;
}

// Must run before an application is looked up, since it empties the map such pointers lead into.
// The Id counters are not reset, so an identity kept from the previous root does not match a newly
// opened application or source.
void SourceManager::forget_if_root_changed() {
    uint32_t generation = TvxRootGeneration();
    if (generation == rootGeneration_)
        return;
    rootGeneration_ = generation;
    applications_.clear();
    catalogue_.forget();
    recording_ = false;
    record_.clear();
    unopenedCondition_ = TWCC_SUCCESS;
}

SourceManager::Application *SourceManager::application(const TW_IDENTITY *origin) {
    if (!origin)
        return nullptr;
    auto it = applications_.find(origin->Id);
    return it == applications_.end() ? nullptr : &it->second;
}

SourceSession *SourceManager::session(Application *app, const TW_IDENTITY *source) const {
    if (!app || !source)
        return nullptr;
    auto it = app->sessions.find(source->Id);
    return it == app->sessions.end() ? nullptr : it->second.get();
}

// A caller that has not opened the manager is in state 2, one without sources in state 3,
// otherwise the furthest source counts: with sessions in states 4 and 6 the manager's own triplets
// are checked against 6.
int SourceManager::state_of(const Application *app) {
    if (!app)
        return 2;
    int state = 3;
    for (const auto &[id, s] : app->sessions)
        state = std::max(state, s->state());
    return state;
}

// The most specific holder given takes the condition, so callers pass a null session to keep a
// failure with the application. callCondition_ gets a copy for the record.
TW_UINT16 SourceManager::fail(Application *app, SourceSession *session, TW_UINT16 condition) {
    callCondition_ = condition;
    if (session)
        session->fail(condition);
    else if (app)
        app->condition = condition;
    else
        unopenedCondition_ = condition;
    return TWRC_FAILURE;
}

// Return codes other than TWRC_FAILURE, such as TWRC_CANCEL, pass through and leave the stored
// conditions alone.
TW_UINT16 SourceManager::answer(Application *app, SourceSession *session, Outcome outcome) {
    return outcome.rc == TWRC_FAILURE ? fail(app, session, outcome.cc) : outcome.rc;
}

TW_UINT16 SourceManager::fail_call(pTW_IDENTITY origin, pTW_IDENTITY destination,
                                   TW_UINT16 condition) {
    std::lock_guard guard(lock_);
    Application *app = application(origin);
    return fail(app, session(app, destination), condition);
}

TW_UINT16 SourceManager::entry(pTW_IDENTITY origin, pTW_IDENTITY destination, TW_UINT32 group,
                               TW_UINT16 data, TW_UINT16 message, TW_MEMREF pointer) {
    // The mutex is recursive because the select dialog dispatches messages that can call in again
    // on this thread; other threads wait.
    std::lock_guard guard(lock_);
    forget_if_root_changed();
    if (!origin)
        return fail(nullptr, nullptr, TWCC_BADVALUE);
    Application *app = application(origin);
    const TripletRule *rule = find_rule(group, data, message);
    bool opening = group == DG_CONTROL && data == DAT_PARENT && message == MSG_OPENDSM;
    // Loading comes before route, which asks the catalogue for fault rules first, even for this
    // opening call.
    if (opening && !app && applications_.empty())
        catalogue_.load();
    // For a manager triplet this stays null, so its failure lands with the application. A
    // NamedSource triplet finds its session through the identity in `pointer`, the others through
    // `destination`.
    SourceSession *addressed = nullptr;
    if (rule && rule->addressee == Addressee::NamedSource)
        addressed = session(app, static_cast<const TW_IDENTITY *>(pointer));
    else if (!rule || rule->addressee != Addressee::Manager)
        addressed = session(app, destination);
    callCondition_ = TWCC_SUCCESS;
    TW_UINT16 rc = route(app, addressed, rule, origin, pointer, group, data, message);
    if (recording_)
        record(origin, group, data, message, pointer, rc);
    // Reached after the last application closes, and also when the first open fails: the catalogue
    // was loaded for that call and is let go again here.
    if (applications_.empty() && catalogue_.loaded())
        catalogue_.unload();
    return rc;
}

TW_UINT16 SourceManager::route(Application *app, SourceSession *addressed, const TripletRule *rule,
                               pTW_IDENTITY origin, TW_MEMREF pointer, TW_UINT32 group,
                               TW_UINT16 data, TW_UINT16 message) {
    // Faults come before the rule and state checks, so a script can answer, and count, a call that
    // would be refused anyway.
    if (FaultPlan *faults = catalogue_.faults())
        if (auto scripted = faults->check(group, data, message, pointer))
            return answer(app, addressed, *scripted);
    if (!rule)
        return fail(app, addressed, TWCC_BADPROTOCOL);
    switch (rule->addressee) {
    case Addressee::Manager:
        if (!allowed_in(*rule, state_of(app)))
            return fail(app, nullptr, TWCC_SEQERROR);
        break;
    case Addressee::Status:
        return status(app, addressed, pointer);
    case Addressee::Source:
    case Addressee::NamedSource:
        // The condition tells two cases apart: with no source open the call is out of sequence,
        // while with others open it is the given source that is wrong.
        if (!app || app->sessions.empty())
            return fail(app, nullptr, TWCC_SEQERROR);
        if (!addressed)
            return fail(app, nullptr,
                        rule->addressee == Addressee::Source ? TWCC_BADDEST : TWCC_NODS);
        // MSG_CLOSEDS goes to the manager: its failure is the manager's condition.
        if (!allowed_in(*rule, addressed->state()))
            return fail(app, rule->addressee == Addressee::Source ? addressed : nullptr,
                        TWCC_SEQERROR);
        if (rule->addressee == Addressee::Source) {
            // The session keeps its own condition; the copy below lets the record show it.
            TW_UINT16 rc = addressed->handle(group, data, message, pointer);
            if (rc == TWRC_FAILURE)
                callCondition_ = addressed->condition();
            return rc;
        }
        break;
    }
    // `*app` relies on the state check above: a null application counts as state 2, so the table
    // must not allow closing the manager or DAT_IDENTITY in that state.
    if (data == DAT_PARENT)
        return message == MSG_OPENDSM ? open_manager(origin, pointer) : close_manager(*app);
    return identity(*app, message, static_cast<pTW_IDENTITY>(pointer));
}

TW_UINT16 SourceManager::open_manager(pTW_IDENTITY origin, TW_MEMREF pointer) {
    if (!pointer)
        return fail(nullptr, nullptr, TWCC_BADVALUE);
    // Ids start at 1, so an identity with Id 0 finds no application. The Id is written back to the
    // caller, whose later calls are matched by it.
    TW_UINT32 id = nextApplication_++;
    Application &app = applications_[id];
    app.identity = *origin;
    app.identity.Id = id;
    // The triplet passes the address of a window handle, not the handle itself.
    app.parent = *static_cast<HWND *>(pointer);
    origin->Id = id;
    return TWRC_SUCCESS;
}

TW_UINT16 SourceManager::close_manager(Application &app) {
    // Destroys the application with its open sessions; `app` refers into the map and must not be
    // used after this.
    applications_.erase(app.identity.Id);
    return TWRC_SUCCESS;
}

TW_UINT16 SourceManager::status(Application *app, SourceSession *session, TW_MEMREF pointer) {
    if (session)
        return session->handle(DG_CONTROL, DAT_STATUS, MSG_GET, pointer);
    auto *status = static_cast<TW_STATUS *>(pointer);
    if (!status)
        return fail(app, nullptr, TWCC_BADVALUE);
    // A reference, so that the reset below clears the stored condition: asking a second time gives
    // TWCC_SUCCESS.
    TW_UINT16 &condition = app ? app->condition : unopenedCondition_;
    status->ConditionCode = condition;
    status->Reserved = 0;
    condition = TWCC_SUCCESS;
    return TWRC_SUCCESS;
}

TW_UINT16 SourceManager::identity(Application &app, TW_UINT16 message, pTW_IDENTITY pointer) {
    if (!pointer)
        return fail(&app, nullptr, TWCC_BADVALUE);
    const auto &sources = catalogue_.sources();
    switch (message) {
    case MSG_GETFIRST:
        if (sources.empty())
            return fail(&app, nullptr, TWCC_NODS);
        // With two sources, MSG_GETFIRST falls through to give source 0 and leaves `listed` at 1,
        // MSG_GETNEXT gives source 1, and further calls answer TWRC_ENDOFLIST until MSG_GETFIRST
        // starts again.
        app.listed = 0;
        [[fallthrough]];
    case MSG_GETNEXT:
        if (app.listed < 0)
            return fail(&app, nullptr, TWCC_SEQERROR); // MSG_GETFIRST comes first
        if (size_t(app.listed) >= sources.size())
            return TWRC_ENDOFLIST;
        *pointer = sources[size_t(app.listed++)].identity;
        return TWRC_SUCCESS;
    case MSG_GETDEFAULT: {
        const SourceEntry *source = catalogue_.default_source();
        if (!source)
            return fail(&app, nullptr, TWCC_NODS);
        *pointer = source->identity;
        return TWRC_SUCCESS;
    }
    case MSG_USERSELECT:
        return user_select(app, pointer);
    case MSG_OPENDS:
        return open_source(app, pointer);
    default: // MSG_CLOSEDS, checked against the open sources already
        app.sessions.erase(pointer->Id);
        return TWRC_SUCCESS;
    }
}

TW_UINT16 SourceManager::open_source(Application &app, pTW_IDENTITY source) {
    // An empty product name asks for the default source.
    const SourceEntry *entry =
        source->ProductName[0] ? catalogue_.find(source->ProductName) : catalogue_.default_source();
    if (!entry)
        return fail(&app, nullptr, TWCC_NODS);
    TW_UINT16 condition = TWCC_SUCCESS;
    // The device is opened before an Id is taken, so a failed open adds no session and uses up no
    // Id.
    std::unique_ptr<Device> device = catalogue_.open(*entry, condition);
    if (!device)
        return fail(&app, nullptr, condition);
    TW_IDENTITY identity = entry->identity;
    identity.Id = nextSource_++;
    const TW_IDENTITY &a = app.identity;
    // Protocol 1.5 counts as old; 1.6 and 2.0 do not.
    bool old = a.ProtocolMajor < 1 || (a.ProtocolMajor == 1 && a.ProtocolMinor < 6);
    app.sessions[identity.Id] = std::make_unique<SourceSession>(identity, std::move(device), old);
    *source = identity;
    return TWRC_SUCCESS;
}

TW_UINT16 SourceManager::user_select(Application &app, pTW_IDENTITY source) {
    // The dialog's loop dispatches the application's messages, which may call in again: keep
    // copies, and find the application anew afterwards.
    std::vector<SourceEntry> sources = catalogue_.sources();
    if (sources.empty())
        return TWRC_CANCEL; // an empty dialog can only be cancelled
    std::vector<std::string> names;
    int preselected = -1;
    // Points into the catalogue's own list, not the copy; the difference taken below gives an
    // index that fits both, as their order is the same. It is used before the dialog runs.
    const SourceEntry *fallback = catalogue_.default_source();
    for (const auto &s : sources) {
        const char *name = s.identity.ProductName;
        names.emplace_back(name, strnlen(name, sizeof(TW_STR32)));
        if (std::strncmp(name, source->ProductName, sizeof(TW_STR32)) == 0 && preselected < 0)
            preselected = int(names.size() - 1);
    }
    if (preselected < 0)
        preselected = int(fallback - catalogue_.sources().data());
    TW_UINT32 id = app.identity.Id;
    int chosen = select_source(app.parent, names, preselected);
    // Checked with count first, because operator[] would create an application that was closed
    // while the dialog was up.
    Application *still = applications_.count(id) ? &applications_[id] : nullptr;
    if (chosen == kSelectFailed)
        return fail(still, nullptr, TWCC_LOWMEMORY);
    if (chosen == kSelectCancelled)
        return TWRC_CANCEL;
    *source = sources[size_t(chosen)].identity;
    store_default_source(names[size_t(chosen)]);
    return TWRC_SUCCESS;
}

void SourceManager::record(const TW_IDENTITY *origin, TW_UINT32 group, TW_UINT16 data,
                           TW_UINT16 message, TW_MEMREF pointer, TW_UINT16 rc) {
    constexpr size_t kMaxRecorded = 100000;
    // The earliest calls are kept; once the record is full, later ones are dropped.
    if (record_.size() >= kMaxRecorded)
        return;
    TvxTwainTriplet call{};
    call.group = group;
    call.data = data;
    call.message = message;
    if (data == DAT_CAPABILITY && pointer)
        call.capability = static_cast<const TW_CAPABILITY *>(pointer)->Cap;
    call.rc = rc;
    call.condition = rc == TWRC_FAILURE ? callCondition_ : TW_UINT16(TWCC_SUCCESS);
    // This is the state after the call: a successful MSG_OPENDSM is recorded with 3, closing the
    // manager with 2.
    call.state = state_of(application(origin));
    record_.push_back(call);
}

void SourceManager::record_triplets(bool on) {
    std::lock_guard guard(lock_);
    forget_if_root_changed();
    // Switching off keeps what was recorded for reading; switching on starts afresh.
    recording_ = on;
    if (on)
        record_.clear();
}

size_t SourceManager::recorded_triplets(TvxTwainTriplet *out, size_t capacity) {
    std::lock_guard guard(lock_);
    for (size_t i = 0; out && i < capacity && i < record_.size(); ++i)
        out[i] = record_[i];
    // The full count is returned whatever was copied: with three calls recorded and a capacity of
    // 2, two are copied and 3 returned. A null `out` asks for the count alone.
    return record_.size();
}

} // namespace tvx::twain
