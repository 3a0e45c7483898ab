// The path tool's property-bar commands: each writes an edit state into the canvas and has the
// host reset the tool, which runs the state (edit_states.cpp); and the enable and check rules
// of their items.
#include <iterator>

#include "hosts/app_services.h"
#include "nodix_component.h"
#include "path_context.h"

namespace nodix {

namespace {

// Turns property-bar commands into edit states on the canvas and decides when their items are
// enabled or checked. RunCommand finds the canvas through the current tool, stores a state and
// calls UpdateTools, which acts on it before control returns; what is stored afterwards is the
// state left behind. RefreshCommand reads the same state back for the items. UpdateTools can lead
// into RefreshCommand again, so code around it must allow for re-entry. RunCommand answers 0 for a
// command it has dealt with and 1 for one it leaves alone.
constexpr int kFirstPathCommand = 36250, kLastPathCommand = 36269;
constexpr int kHostCommandFlag = 7;

// Commands that run a node command of the tool and leave the Shape state behind them.
struct StateCommand {
    int command;
    int state;
};
// These nine commands are the same as in kNodeQueries. One added only here would run, but
// RefreshCommand would have no enabling rule for it and would answer 1.
constexpr StateCommand kNodeStates[] = {{36255, 357}, {36256, 358}, {36257, 359},
                                        {36258, 360}, {36261, 362}, {36262, 363},
                                        {36263, 367}, {36264, 364}, {36265, 365}};

// The node-command items, each enabled by the path's own query.
struct NodeQuery {
    int command;
    // A single member-pointer type serves the whole table, so each query must take no arguments
    // and return int.
    int (IBzlPath::*applies)();
};
constexpr NodeQuery kNodeQueries[] = {
    {36255, &IBzlPath::CanAddNodes},        {36256, &IBzlPath::CanDeleteNodes},
    {36257, &IBzlPath::CanJoinNodes},       {36258, &IBzlPath::CanBreakNodes},
    {36261, &IBzlPath::CanMakeLines},       {36262, &IBzlPath::CanMakeCurves},
    {36263, &IBzlPath::CanMakeSymmetrical}, {36264, &IBzlPath::CanMakeCusps},
    {36265, &IBzlPath::CanMakeSmooth},
};

template <class Table> auto find_row(const Table &table, int command) -> decltype(&table[0]) {
    // A linear search, so the rows can stand in any order; the first match wins and no match gives
    // null.
    for (const auto &row : table)
        if (row.command == command)
            return &row;
    return nullptr;
}

void set_state(IBzlAppServices *services, IBzlCanvas *canvas, int state) {
    // The state has to be in the canvas before UpdateTools runs, because the tool picks it up from
    // there.
    canvas->SetEditState(state);
    services->UpdateTools();
}

void show(CommandUpdateItem *item, bool enabled) {
    item->Enable(enabled ? TRUE : FALSE);
}

} // namespace

int NodixComponent::RunCommand(int command, LONG_PTR) {
    // The smoothness spin and the colour chooser run their own items.
    bool ours = command >= kFirstPathCommand && command <= kLastPathCommand && command != 36259 &&
                command != 36260 && command != 36269;
    if (!ours)
        return 1;
    IBzlAppServices *services = LookUpServices();
    if (!services)
        return 1;
    PathContext context = path_context(services->GetToolState());
    IBzlCanvas *canvas = context.canvas;
    // Elastic mode is a setting of the current tool, so it is switched only while that is the path
    // tool.
    if (command == 36266 && CurrentToolCommand(services) != kPathToolCommand)
        return 1;
    // This comes before the canvas test because the conversion needs only the document. Without a
    // document it still answers 0.
    if (command == 36268) {
        if (context.document)
            services->MaskToPath(context.document, kHostCommandFlag);
        return 0;
    }
    if (!canvas)
        return 0;
    if (const StateCommand *row = find_row(kNodeStates, command)) {
        // For 36255 the canvas holds 357 while UpdateTools runs and 350 afterwards. The second
        // write has no UpdateTools of its own, so it only sets what the next reader finds.
        set_state(services, canvas, row->state);
        canvas->SetEditState(kShapeState);
        return 0;
    }
    switch (command) {
    case 36250: {
        IBzlPath *path = canvas->GetPath();
        // Without nodes there is nothing to shape, so the command is refused with 1 and the state
        // stays as it was.
        if (!path || path->GetNodeCount() <= 0)
            return 1;
        set_state(services, canvas, kShapeState);
        return 0;
    }
    case 36251:
        set_state(services, canvas, kBezierState);
        return 0;
    case 36252:
        set_state(services, canvas, kFreehandState);
        return 0;
    case 36253:
    case 36254:
        // Unlike the node commands, these two call UpdateTools twice: once with the mode's state
        // and once more with the Shape state.
        set_state(services, canvas, command == 36253 ? 383 : 382);
        set_state(services, canvas, kShapeState);
        return 0;
    case 36266: {
        if (!context.settings)
            return 0;
        // The sub-tool's state is put back at the end, so 379 is seen only during UpdateTools. The
        // setting is flipped before that call so that the tool finds the new value.
        int remembered = canvas->GetEditState();
        canvas->SetEditState(379);
        context.settings->SetElasticMode(context.settings->GetElasticMode() ? 0 : 1);
        services->UpdateTools();
        canvas->SetEditState(remembered);
        return 0;
    }
    case 36267: {
        // State 355 lasts only for the call, and the sub-tool that was active stays selected.
        int remembered = canvas->GetEditState();
        set_state(services, canvas, 355);
        canvas->SetEditState(remembered);
        return 0;
    }
    default:
        return 1;
    }
}

// The Shape item hands a path with at most one node to the Bezier sub-tool. The host's
// UpdateTools asks for the items again, this one included: the hand-off runs once.
void NodixComponent::handShapeToBezier(IBzlAppServices *services, IBzlCanvas *canvas,
                                       IBzlPath *path) {
    if (handingOver_ || !path || canvas->GetEditState() != kShapeState)
        return;
    IBzlSubPath *first = path->GetFirstSubPath();
    // A path without any sub-path passes this test, as does one with a single node; two nodes keep
    // the Shape state.
    if (first && (path->GetNodeCount() > 1 || first->GetCount() > 1))
        return;
    handingOver_ = true;
    set_state(services, canvas, kBezierState);
    handingOver_ = false;
}

int NodixComponent::RefreshCommand(int command, CommandUpdateItem *item) {
    IBzlAppServices *services = LookUpServices();
    bool known = command >= kFirstPathCommand && command <= kLastPathCommand && command != 36259;
    if (!services || !known || !item)
        return 1;
    // The colour chooser is enabled before the context is looked at, so it needs neither a view
    // nor a document.
    if (command == 36269) {
        show(item, true);
        return 0;
    }
    PathContext context = path_context(services->GetToolState());
    if (!context.view || !context.document) {
        show(item, false);
        return 0;
    }
    IBzlCanvas *canvas = context.canvas;
    IBzlPath *path = canvas ? canvas->GetPath() : nullptr;
    bool current = CurrentToolCommand(services) == kPathToolCommand;
    bool busy = context.document->IsBusy() != 0;
    // True only when path is not null, so the conditions below can call the path once they have
    // tested editable.
    bool editable = path && path->IsEditable();
    int state = canvas ? canvas->GetEditState() : 0;
    int nodes = path ? path->GetNodeCount() : 0;
    // For most items below, an answer of 1 still comes with the item already set to disabled.
    bool ready = current && !busy; // the items that answer 1 when it is not

    if (const NodeQuery *row = find_row(kNodeQueries, command)) {
        show(item, canvas && state == kShapeState && !busy && editable && (path->*row->applies)());
        return 0;
    }
    switch (command) {
    case 36250: {
        IBzlSubPath *first = path ? path->GetFirstSubPath() : nullptr;
        bool enough = first && (nodes > 1 || first->GetCount() > 1);
        show(item, ready && path && enough && editable);
        item->SetCheck(state == kShapeState ? 1 : 0);
        // The hand-off comes last because it changes the canvas's state; the enabling and the
        // check mark above use the state read on entry.
        if (ready && canvas)
            handShapeToBezier(services, canvas, path);
        return ready ? 0 : 1;
    }
    case 36251:
    case 36252:
        show(item, ready && editable);
        item->SetCheck(state == (command == 36251 ? kBezierState : kFreehandState) ? 1 : 0);
        return ready ? 0 : 1;
    case 36253: {
        RECT bounds = {0, 0, 0, 0};
        // The raw bounds are tested, without the handles' margin, since a selection with no width
        // or no height, such as a single node, offers nothing to stretch.
        bool sized = editable && path->GetBounds(bounds, 1) && bounds.right != bounds.left &&
                     bounds.bottom != bounds.top;
        show(item, ready && editable && path->HasSelectedNodes() && nodes >= 1 && sized &&
                       state == kShapeState);
        return ready ? 0 : 1;
    }
    case 36254:
        show(item, ready && editable && nodes >= 1 && path->HasSelectedNodes() &&
                       path->CountRotatableNodes() > 0 && state == kShapeState);
        return ready ? 0 : 1;
    case 36260:
        // In the Freehand state the item needs no path at all; in the Shape state the path must
        // allow smoothing.
        show(item, state == kFreehandState ||
                       (state == kShapeState && !busy && editable && path->CanSmoothPath()));
        return 0;
    case 36266:
        if (!canvas) {
            show(item, false);
            return 0;
        }
        // The order of the tests decides the answer: not ready or not editable gives 1, while the
        // wrong sub-tool or missing settings give 0. Both clear the check mark.
        if (!ready || !editable) {
            show(item, false);
            item->SetCheck(0);
            return 1;
        }
        if (state != kShapeState || !context.settings) {
            show(item, false);
            item->SetCheck(0);
            return 0;
        }
        show(item, path->CanMoveElastically() != 0);
        item->SetCheck(context.settings->GetElasticMode() ? 1 : 0);
        return 0;
    case 36267:
        show(item, ready && editable && nodes >= 1);
        return ready ? 0 : 1;
    case 36268:
        // Only a mask on the canvas is required, because this command makes a path and does not
        // need one to start with.
        show(item, ready && canvas && canvas->HasMask());
        return ready ? 0 : 1;
    default:
        return 1;
    }
}

} // namespace nodix
