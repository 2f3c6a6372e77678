// The calls of the timetable page, the class editor, the views and the print page.
//
//   timetable.problem {keepLocked, run?}  -> the compact problem text; remembers the document of the run
//   timetable.import {resultText, run?}   -> {outcome: "error"|"rejected"|"stored", ...}
//   timetable.edit {action}         -> {ok, reason?, state}
//   timetable.candidates {item, days?, periods?} -> {"day|period": {ok, reason?}}
#include <map>
#include <memory>
#include <set>

#include "core/edit/store.h"
#include "core/edit/version_cache.h"
#include "core/model/calendar.h"
#include "core/reports/queries.h"
#include "core/timetable/manual_ops.h"
#include "core/timetable/problem.h"
#include "core/timetable/result_acceptance.h"
#include "core/timetable/result_import.h"
#include "core/timetable/shared_model.h"
#include "core/timetable/signature.h"
#include "core/timetable/timetable_actions.h"
#include "core/timetable/verify.h"
#include "core/wasm/api.h"
#include "core/wasm/api_document.h"

namespace quorvel::api {

namespace {

using nlohmann::json;

// The document a solver run was started from: the import and its verification use it, even
// when the user changed the data while the solver was running.
std::shared_ptr<const SchoolDocument>& runDocument() {
  static std::shared_ptr<const SchoolDocument> document;
  return document;
}

// Runs the page names: a second start (which the host refuses while the first runs) must not
// take the place of the first run's document.
std::map<std::string, std::shared_ptr<const SchoolDocument>>& namedRuns() {
  static std::map<std::string, std::shared_ptr<const SchoolDocument>> runs;
  return runs;
}

// Absent or null means an unnamed run, which uses runDocument; a name that is not text is refused.
std::optional<std::string> runName(const json& args, const char* call) {
  if (!args.is_object() || !args.contains("run") || args["run"].is_null()) return std::nullopt;
  if (!args["run"].is_string()) throw ApiFailure{std::string("Argumentos inválidos para ") + call};
  return args["run"].get<std::string>();
}

[[noreturn]] void invalid(const char* call) { throw ApiFailure{std::string("Argumentos inválidos para ") + call}; }

// Gives a null value for an absent field or a parent that is not an object, so callers can test
// the kind directly. The result is a reference into args or to the static null, so args must
// outlive it; do not pass a temporary.
const json& member(const json& args, const char* name) {
  static const json kNull;
  if (!args.is_object()) return kNull;
  const auto it = args.find(name);
  return it == args.end() ? kNull : *it;
}

// Stricter than a reader with fallbacks: the field is required, and a float such as 7.5 is refused
// and not rounded.
Whole wholeArg(const json& args, const char* name, const char* call) {
  const json& v = member(args, name);
  if (!v.is_number_integer()) invalid(call);
  return v.get<Whole>();
}

std::string textArg(const json& args, const char* name, const char* call) {
  const json& v = member(args, name);
  if (!v.is_string()) invalid(call);
  return v.get<std::string>();
}

// For calls that have an answer without a school, such as summary and rooms. Those that cannot do
// without one use requireDocument and end in an error.
const SchoolDocument* openDocument() { return documentStore().document(); }

const SchoolDocument& requireDocument(const char* call) {
  const SchoolDocument* doc = openDocument();
  if (!doc) throw ApiFailure{std::string("Nenhuma escola aberta para ") + call};
  return *doc;
}

// The class and teacher appear only when the conflict names them, so the page must expect either
// to be absent.
json cellJson(const ConflictCell& c) {
  json cell = json::object();
  if (c.classId) cell["classId"] = *c.classId;
  if (c.teacherId) cell["teacherId"] = *c.teacherId;
  cell["day"] = c.day;
  cell["period"] = c.period;
  return cell;
}

json conflictsJson(const std::vector<Conflict>& conflicts) {
  json out = json::array();
  for (const Conflict& c : conflicts) {
    json cells = json::array();
    for (const ConflictCell& cell : c.cells) cells.push_back(cellJson(cell));
    out.push_back({{"code", c.code}, {"message", c.message}, {"cells", std::move(cells)}});
  }
  return out;
}

// inRoom has three states, true, false and not set, and is left out when not set.
// placementsFromJson reads that absence back as not set, so a placement survives the round trip.
json placementJson(const Placement& p) {
  json out = {{"lessonId", p.lessonId}, {"day", p.day}, {"period", p.period}, {"length", p.length}, {"locked", p.locked}};
  if (p.inRoom) out["inRoom"] = *p.inRoom;
  return out;
}

// The lesson, day, period and length are required, and one bad entry refuses the whole list. The
// two flags are lenient: locked is true only for a real true, and inRoom stays unset unless it is
// a boolean. Whether the values fit the school is not checked here.
std::vector<Placement> placementsFromJson(const json& list, const char* call) {
  if (!list.is_array()) invalid(call);
  std::vector<Placement> out;
  out.reserve(list.size());
  for (const json& p : list) {
    Placement placement;
    const json& lesson = member(p, "lessonId");
    if (!lesson.is_string()) invalid(call);
    placement.lessonId = lesson.get<std::string>();
    placement.day = wholeArg(p, "day", call);
    placement.period = wholeArg(p, "period", call);
    placement.length = wholeArg(p, "length", call);
    const json& locked = member(p, "locked");
    placement.locked = locked.is_boolean() && locked.get<bool>();
    const json& inRoom = member(p, "inRoom");
    if (inRoom.is_boolean()) placement.inRoom = inRoom.get<bool>();
    out.push_back(std::move(placement));
  }
  return out;
}

// The placements a call is about: those passed, else the stored timetable's.
std::vector<Placement> placementsFor(const json& args, const SchoolDocument& doc, const char* call) {
  const json& given = member(args, "placements");
  // An empty list counts as given and means "nothing placed"; only an absent or null field falls
  // back to the stored timetable.
  if (!given.is_null()) return placementsFromJson(given, call);
  return doc.timetable ? doc.timetable->placements : std::vector<Placement>{};
}

Slot slotArg(const json& args, const char* call) {
  const json& s = member(args, "slot");
  if (!s.is_object()) invalid(call);
  return {wholeArg(s, "day", call), textArg(s, "shiftId", call), wholeArg(s, "period", call)};
}

json occupantsJson(const std::vector<RoomOccupant>& occupants) {
  json out = json::array();
  for (const RoomOccupant& o : occupants) out.push_back({{"placement", placementJson(o.placement)}, {"classId", o.classId}});
  return out;
}


json problem(const json& args) {
  const json& keep = member(args, "keepLocked");
  if (!keep.is_null() && !keep.is_boolean()) invalid("timetable.problem");
  if (!documentStore().isOpen()) throw ApiFailure{"Nenhuma escola aberta para timetable.problem"};
  // Holds on to this version of the document. The same pointer is remembered and turned into the
  // problem text, so the result is later judged by the very data the solver received.
  const std::shared_ptr<const SchoolDocument> start = documentStore().current();
  // A named start leaves the unnamed place alone, and the other way round.
  if (const std::optional<std::string> run = runName(args, "timetable.problem")) {
    namedRuns()[*run] = start;
  } else {
    runDocument() = start;
  }
  return problemText(buildSolverProblem(*start, {.keepLocked = keep.is_boolean() && keep.get<bool>()}));
}

// The open school's data signature, worked out again only when its data change: moves,
// locks and removals leave it as it was.
const std::string& openSchoolSignature() {
  // Static, so the value lasts from one call to the next. The caller gets a reference into the
  // cache and should not keep it past the call.
  static VersionCache<std::string> cache;
  return cache.get(documentStore().current(), kAllButTimetable, computeDataSignature);
}

json signature(const json&) {
  return openDocument() ? json(openSchoolSignature()) : json(nullptr);
}

// Gathers all the page shows about the timetable's condition in one reply, without changing the
// document. A closed store gives null, while a school without a timetable is treated as one with
// no placements, so its missing blocks are still listed.
json summary(const json&) {
  const SchoolDocument* doc = openDocument();
  if (!doc) return nullptr;
  // The page asks for the summary after every edit; the next edit and target map reuse it.
  verify_internal::shareModelOf(documentStore().current());
  const std::string& sig = openSchoolSignature();
  // A named empty list, so that both arms of the choice below are existing objects and placements
  // can refer to the stored list without copying it. It must live as long as that reference.
  const std::vector<Placement> none;
  const std::vector<Placement>& placements = doc->timetable ? doc->timetable->placements : none;
  const PlacementTotals totals = placementTotals(*doc, placements);
  json missing = json::array();
  Whole missingPeriods = 0;
  // Holds views and not copies of the lesson ids. The block list is therefore kept in a variable
  // of its own, which lives until the reasons have been chosen.
  std::set<std::string_view> stillMissing;
  const std::vector<MissingBlock> blocks = missingBlocks(*doc, placements);
  for (const MissingBlock& m : blocks) {
    missing.push_back({{"lessonId", m.lessonId}, {"missing", m.missing}, {"blockLength", m.blockLength}});
    // Adds up periods, not blocks, so the figure can be larger than the number of entries in
    // missing.
    missingPeriods += m.missing;
    stillMissing.insert(m.lessonId);
  }
  // The solver's reasons, only for what is still missing: a block placed by hand since
  // takes its reason with it.
  json reasons = json::array();
  if (doc->timetable) {
    for (const UnplacedBlock& u : doc->timetable->unplaced) {
      // Matched by lesson and not by block: as long as part of a lesson is missing, all the
      // messages stored for that lesson are shown.
      if (stillMissing.count(u.lessonId)) reasons.push_back(u.message);
    }
  }
  Whole locked = 0;
  for (const Placement& p : placements) locked += p.locked ? 1 : 0;
  // "stale" compares the signature stored with the timetable to that of the present data. Moving
  // or locking a block does not set it, since the signature leaves the timetable out, and without
  // a timetable it is false.
  return {{"hasTimetable", doc->timetable.has_value()},
          {"signature", sig},
          {"stale", doc->timetable.has_value() && doc->timetable->dataSignature != sig},
          {"conflicts", conflictsJson(verifyPlacements(*doc, placements))},
          {"totals", {{"placed", totals.placed}, {"total", totals.total}}},
          {"missing", std::move(missing)},
          {"missingPeriods", missingPeriods},
          {"reasons", std::move(reasons)},
          {"lockedCount", locked}};
}

// Only reports. The page can pass placements of its own to have an arrangement checked that is not
// stored.
json verify(const json& args) {
  const SchoolDocument& doc = requireDocument("timetable.verify");
  return conflictsJson(verifyPlacements(doc, placementsFor(args, doc, "timetable.verify")));
}

// Finds the document the run started from, parses the result, has it judged against that document
// and stores it only if it is accepted. Refused and faulty results come back as an outcome and
// leave the store as it was; unreadable text or an unknown run is an error.
json importResult(const json& args) {
  const std::string text = textArg(args, "resultText", "timetable.import");
  if (!documentStore().isOpen()) throw ApiFailure{"Nenhuma escola aberta para timetable.import"};
  std::shared_ptr<const SchoolDocument> run;
  if (const std::optional<std::string> name = runName(args, "timetable.import")) {
    const auto it = namedRuns().find(*name);
    // There is no falling back to the open school here: a named result whose start is not known
    // could belong to other data.
    if (it == namedRuns().end()) throw ApiFailure{"O cálculo deste resultado não foi iniciado nesta sessão."};
    run = it->second;
    // Taken out before the text is parsed, so a name serves for one import whatever its outcome,
    // and a repeated import ends in the error above. The local pointer keeps the document alive.
    namedRuns().erase(it);
  } else {
    // An unnamed result with no remembered start is judged against the open school. The pointer is
    // copied before the reset, which would otherwise lose the document.
    run = runDocument() ? runDocument() : std::shared_ptr<const SchoolDocument>(documentStore().current());
    runDocument().reset();
  }
  Result<SolverResult> result = parseSolverResult(text);
  if (!result) throw ApiFailure{result.error()};
  // Uses the run's document and not the open one, which may have been edited in the meantime.
  ResultAcceptance decision = acceptSolverResult(*run, *result);
  if (decision.outcome == ResultOutcome::Error) {
    return {{"outcome", "error"}, {"messages", std::move(decision.messages)}};
  }
  if (decision.outcome == ResultOutcome::Rejected) {
    return {{"outcome", "rejected"}, {"message", decision.rejection}, {"conflicts", conflictsJson(decision.conflicts)}};
  }
  Timetable timetable = std::move(decision.timetable);
  // Counted now, because the update below moves the timetable away.
  const std::size_t unplaced = timetable.unplaced.size();
  // Goes into the document open now and sets its timetable alone, so what the user changed during
  // the run is kept.
  documentStore().update([&](SchoolDocument& doc) { doc.timetable = std::move(timetable); });
  // The solver's warnings (room periods held outside a full special room, for instance) are
  // not part of the school file; the page shows them once, when the result arrives.
  json warnings = json::array();
  for (const ResultIssue& issue : result->issues) {
    if (issue.level == "warning") warnings.push_back(issue.message);
  }
  return {{"outcome", "stored"},
          {"status", result->status},
          {"unplacedCount", unplaced},
          {"warnings", std::move(warnings)},
          {"state", storeStateJson(documentStore())}};
}

// A move the rules do not allow is a normal reply with ok false and a reason, not an error. The
// state is sent in both cases, so the page can bring itself up to date without asking again.
json edit(const json& args) {
  const json& action = member(args, "action");
  if (!action.is_object()) invalid("timetable.edit");
  if (!documentStore().isOpen()) throw ApiFailure{"Nenhuma escola aberta para timetable.edit"};
  const std::optional<std::string> refusal =
      documentStore().tryUpdate([&](SchoolDocument& doc) { return applyTimetableAction(doc, action); });
  json out = {{"ok", !refusal}, {"state", storeStateJson(documentStore())}};
  if (refusal) out["reason"] = *refusal;
  return out;
}

json candidates(const json& args) {
  const SchoolDocument& doc = requireDocument("timetable.candidates");
  verify_internal::shareModelOf(documentStore().current());
  const json& item = member(args, "item");
  if (!item.is_object()) invalid("timetable.candidates");
  DragItem drag;
  const json& key = member(item, "key");
  // The key is optional, unlike the lesson and the length, and stays unset if it is not text.
  if (key.is_string()) drag.key = key.get<std::string>();
  drag.lessonId = textArg(item, "lessonId", "timetable.candidates");
  drag.length = wholeArg(item, "length", "timetable.candidates");

  std::vector<int> days;
  const json& givenDays = member(args, "days");
  // Without a list the school's active days are used. A list that is given is taken as it stands,
  // even an empty one.
  if (givenDays.is_array()) {
    for (const json& d : givenDays) {
      if (!d.is_number_integer()) invalid("timetable.candidates");
      days.push_back(d.get<int>());
    }
  } else {
    days = activeDays(doc);
  }
  Whole periods = 0;
  const json& givenPeriods = member(args, "periods");
  // The page's own count comes first, then that of the lesson's shift. If neither is known it
  // stays 0.
  if (givenPeriods.is_number_integer()) {
    periods = givenPeriods.get<Whole>();
  } else if (const std::optional<Whole> count = shiftPeriodCount(doc, drag.lessonId)) {
    periods = *count;
  }
  const std::vector<Placement> placements = placementsFor(args, doc, "timetable.candidates");
  json out = json::object();
  for (auto& [cell, state] : candidateTargets(doc, placements, drag, days, periods)) {
    json entry = {{"ok", state.ok}};
    if (state.reason) entry["reason"] = *state.reason;
    out[cell] = std::move(entry);
  }
  return out;
}

// Keeps nothing between calls: the page sends back the state of the last reply with each new piece
// of solver output. The first call can leave the state out.
json progress(const json& args) {
  const json& state = member(args, "state");
  SolverProgress merged;
  // The earlier state goes in first and the new text is merged onto it. It is turned back into
  // text because the merge reads text, which is why the reply must use the field names that the
  // merge understands.
  if (state.is_object()) mergeSolverProgress(merged, state.dump());
  mergeSolverProgress(merged, textArg(args, "line", "timetable.progress"));
  json out = json::object();
  if (merged.phase) out["phase"] = *merged.phase;
  if (merged.attempt) out["attempt"] = *merged.attempt;
  if (merged.attempts) out["attempts"] = *merged.attempts;
  if (merged.unplaced) out["unplaced"] = *merged.unplaced;
  if (merged.solutions) out["solutions"] = *merged.solutions;
  return out;
}

// A closed store gives an empty list, so the page can ask at any time.
json rooms(const json&) {
  const SchoolDocument* doc = openDocument();
  json out = json::array();
  if (!doc) return out;
  for (const RoomEntry& r : roomList(*doc)) {
    out.push_back({{"kind", r.kind}, {"id", r.id}, {"name", r.name}, {"capacity", r.capacity}});
  }
  return out;
}

json roomOccupantsCall(const json& args) {
  const char* call = "reports.roomOccupants";
  const SchoolDocument& doc = requireDocument(call);
  const json& room = member(args, "room");
  if (!room.is_object()) invalid(call);
  const json& capacity = member(room, "capacity");
  // Takes an entry in the form that reports.rooms sends out. Kind, id and name are required, while
  // a missing capacity counts as 1.
  const RoomEntry entry{textArg(room, "kind", call), textArg(room, "id", call), textArg(room, "name", call),
                        capacity.is_number_integer() ? capacity.get<Whole>() : 1};
  return occupantsJson(roomOccupants(doc, placementsFor(args, doc, call), entry, slotArg(args, call)));
}

json subjectOccupantsCall(const json& args) {
  const char* call = "reports.subjectOccupants";
  const SchoolDocument& doc = requireDocument(call);
  return occupantsJson(subjectOccupants(doc, placementsFor(args, doc, call), textArg(args, "subjectId", call),
                                        slotArg(args, call)));
}

json freeTeachersCall(const json& args) {
  const char* call = "reports.freeTeachers";
  const SchoolDocument& doc = requireDocument(call);
  const json& absent = member(args, "absentTeacherId");
  std::optional<std::string> absentId;
  // The string is kept in a local variable because freeTeachers receives only a view of it. A
  // value that is not text means that nobody is marked absent.
  if (absent.is_string()) absentId = absent.get<std::string>();
  json out = json::array();
  for (const SubstituteCandidate& c :
       freeTeachers(doc, placementsFor(args, doc, call), slotArg(args, call),
                    absentId ? std::optional<std::string_view>(*absentId) : std::nullopt)) {
    out.push_back({{"teacherId", c.teacherId},
                   {"lessonsToday", c.lessonsToday},
                   {"presentInShift", c.presentInShift},
                   {"adjacent", c.adjacent},
                   {"atDailyLimit", c.atDailyLimit}});
  }
  return out;
}

}  // namespace

// The page reaches the handlers only by these names. Each takes the arguments and returns the bare
// value of the reply, and reports failure by throwing ApiFailure.
void registerTimetableApi(HandlerTable& table) {
  table["timetable.problem"] = problem;
  table["timetable.signature"] = signature;
  table["timetable.summary"] = summary;
  table["timetable.verify"] = verify;
  table["timetable.import"] = importResult;
  table["timetable.edit"] = edit;
  table["timetable.candidates"] = candidates;
  table["timetable.progress"] = progress;
  table["reports.rooms"] = rooms;
  table["reports.roomOccupants"] = roomOccupantsCall;
  table["reports.subjectOccupants"] = subjectOccupantsCall;
  table["reports.freeTeachers"] = freeTeachersCall;
}

}  // namespace quorvel::api
