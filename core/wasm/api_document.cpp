// The calls of the document file format and the document store.
#include "core/wasm/api_document.h"

#include <string>

#include "core/edit/actions.h"
#include "core/edit/snapshot.h"
#include "core/model/json_dom.h"
#include "core/model/document_format.h"
#include "core/model/ids.h"
#include "core/wasm/api.h"

namespace quorvel::api {

using nlohmann::json;

// Opens, edits, saves and hands out the one open school document in answer to calls with JSON
// arguments. Handlers check their arguments, then read or change the shared documentStore(); those
// that change it answer with the state record built here, so the reply tells the page the new
// path, dirty flag and undo counts. The raw handlers do the large calls on JSON text without a
// JSON tree. Static objects keep the findings cache, the snapshot writer and the version last sent
// to the page between calls. Serialising needs an open school and fails without one.
json storeStateJson(const DocumentStore& store) {
  json state = json::object();
  state["open"] = store.isOpen();
  state["path"] = store.path() ? json(*store.path()) : json(nullptr);
  state["dirty"] = store.dirty();
  state["canUndo"] = store.canUndo();
  state["canRedo"] = store.canRedo();
  state["undoCount"] = store.undoCount();
  state["redoCount"] = store.redoCount();
  state["revision"] = store.revision();
  return state;
}

FindingsCache& openSchoolFindings() {
  static FindingsCache findings;
  return findings;
}

namespace {

[[noreturn]] void invalidArguments(const char* call) {
  throw ApiFailure{std::string("Argumentos inválidos para ") + call};
}

// The key has to be present, but any value under it is accepted, null included; callers check the
// type. The reference points into args and is valid only as long as args is.
const json& argument(const json& args, const char* name, const char* call) {
  if (!args.is_object()) invalidArguments(call);
  auto it = args.find(name);
  if (it == args.end()) invalidArguments(call);
  return *it;
}

const std::string& textArgument(const json& args, const char* name, const char* call) {
  const json& value = argument(args, name, call);
  if (!value.is_string()) invalidArguments(call);
  return value.get_ref<const std::string&>();
}

// Missing and null both mean no value, but any other value that is not text fails the call: a path
// may be left out, while 5 is refused.
std::optional<std::string> optionalTextArgument(const json& args, const char* name, const char* call) {
  if (!args.is_object()) invalidArguments(call);
  auto it = args.find(name);
  if (it == args.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) invalidArguments(call);
  return it->get<std::string>();
}

// The text is parsed completely before the store is touched, so a file that fails to parse leaves
// the school already open in place.
json openText(const json& args) {
  const std::string& text = textArgument(args, "text", "store.openText");
  auto path = optionalTextArgument(args, "path", "store.openText");
  auto doc = parseDocument(text);
  if (!doc) throw ApiFailure{doc.error()};
  documentStore().open(std::move(doc).value(), std::move(path));
  return storeStateJson(documentStore());
}

json apply(const json& args) {
  const json& action = argument(args, "action", "store.apply");
  if (!action.is_object()) invalidArguments("store.apply");
  auto refusal = documentStore().tryUpdate([&](SchoolDocument& doc) { return applyAction(doc, action); });
  if (refusal) throw ApiFailure{*refusal};
  return storeStateJson(documentStore());
}

json markSaved(const json& args) {
  const std::string& path = textArgument(args, "path", "store.markSaved");
  const json& revision = argument(args, "revision", "store.markSaved");
  if (!revision.is_number()) invalidArguments("store.markSaved");
  // A revision that is not one the store handed out (negative, fractional) matches no
  // version, so the document stays dirty.
  double wanted = revision.get<double>();
  auto current = documentStore().revision();
  // A mismatch is passed on as a number that cannot be the current revision. With revision 7 open,
  // 7 or 7.0 passes 7, while 6, -1 or 7.5 passes 8.
  documentStore().markSaved(path, wanted == static_cast<double>(current) ? current : current + 1);
  return storeStateJson(documentStore());
}

json snapshot(const json&) {
  const SchoolDocument* doc = documentStore().document();
  if (!doc) return nullptr;
  return documentToJson(*doc, LogoInJson::kPlaceholder);
}

json logo(const json&) {
  const SchoolDocument* doc = documentStore().document();
  if (!doc || !doc->school.logo) return nullptr;
  return *doc->school.logo;
}

json serialise(const json&) {
  const SchoolDocument* doc = documentStore().document();
  if (!doc) throw ApiFailure{"Nenhuma escola aberta."};
  // The revision goes out with the text so that the caller can hand it back to store.markSaved,
  // which compares it with the revision current by then.
  return json{{"text", serialiseDocument(*doc)}, {"revision", documentStore().revision()}};
}

SnapshotWriter& snapshotWriter() {
  static SnapshotWriter writer;
  return writer;
}

// Applies openText's argument rules to a json_dom parse: text must be a string, path may be
// missing, null or a string. The values belong to args, which stays alive until openFileText
// returns.
std::string rawOpenText(std::string_view argsJson) {
  const char* call = "store.openText";
  json_dom::Document args;
  if (!args.parse(argsJson) || args.root().kind != json_dom::Kind::kObject) invalidArguments(call);
  const json_dom::Value* text = args.member(args.root(), "text");
  const json_dom::Value* path = args.member(args.root(), "path");
  if (!text || text->kind != json_dom::Kind::kString) invalidArguments(call);
  std::optional<std::string> openedPath;
  if (path && path->kind == json_dom::Kind::kString) {
    openedPath = std::string(path->text);
  } else if (path && path->kind != json_dom::Kind::kNull) {
    invalidArguments(call);
  }
  return openFileText(text->text, std::move(openedPath));
}

std::string rawSnapshot(std::string_view) { return snapshotWriter().text(documentStore().current()); }

// What changed in the open document since the last answer of this call, section by section:
// {"full":bool,"changed":{key: value, ...},"patched":{key: patch, ...},"removed":[key, ...],
// "findings":generation}; null when nothing is open. The page keeps the sections that did not
// change, so an edit of the school's name does not send (nor make the page parse) 2 500
// placements again; a list section of which few records changed comes as a patch of the
// page's copy (see compactSectionPatchJson), so that a move sends two placements, not all.
// "findings" is the generation of the validation findings (FindingsCache): while it stays
// the same the page's findings are still good. {"full":true} asks for everything.
std::string rawSnapshotChanges(std::string_view argsJson) {
  // There is one base of comparison for the whole process, so the answers form a single sequence
  // that one page has to apply in order.
  static DocumentStore::Version sent;  // the version the page was last given
  json_dom::Document args;
  if (!args.parse(argsJson) || args.root().kind != json_dom::Kind::kObject) invalidArguments("store.snapshotChanges");
  const json_dom::Value* fullArgument = args.member(args.root(), "full");
  const DocumentStore::Version& doc = documentStore().current();
  // With nothing open the base is dropped, so the first answer after the next open is a full one.
  if (!doc) {
    sent.reset();
    return "null";
  }
  const bool full = !sent || (fullArgument && fullArgument->kind == json_dom::Kind::kBoolean && fullArgument->boolean);
  std::string out = full ? R"({"full":true,"changed":{)" : R"({"full":false,"changed":{)";
  // Patches and removals are collected apart because changed sections are written straight into
  // out, and the three parts must follow one another in the text.
  std::string patched;
  std::string removed;
  bool firstChanged = true;
  for (int i = 0; i < kDocumentSectionCount; ++i) {
    const auto section = static_cast<DocumentSection>(i);
    const char* key = documentSectionKey(section);
    // A full answer treats every section as new: nothing is skipped or patched, and the sections
    // the document lacks are all listed as removed.
    const bool wasPresent = !full && sectionPresent(*sent, section);
    if (!sectionPresent(*doc, section)) {
      if (full || wasPresent) removed += std::string(removed.empty() ? "" : ",") + "\"" + key + "\"";
      continue;
    }
    if (wasPresent && (doc == sent || sameSection(*sent, *doc, section))) continue;
    if (wasPresent) {
      // Without a patch the section goes out whole under "changed", so a section lands in one of
      // the three parts or, when unchanged, in none.
      if (std::optional<std::string> patch = compactSectionPatchJson(*sent, *doc, section)) {
        if (!patched.empty()) patched.push_back(',');
        patched.append("\"").append(key).append("\":");
        patched += *patch;
        continue;
      }
    }
    if (!firstChanged) out.push_back(',');
    firstChanged = false;
    out.append("\"").append(key).append("\":");
    out += compactSectionJson(*doc, section, LogoInJson::kPlaceholder);
  }
  out.append("},\"patched\":{").append(patched);
  out.append("},\"removed\":[").append(removed).append("]");
  // Called for its effect on the cache: it has to see this version before generation() is read, or
  // the number would describe the findings of an earlier one.
  openSchoolFindings().of(doc);
  out.append(",\"findings\":").append(std::to_string(openSchoolFindings().generation()));
  out.append("}");
  // Set last: if building the answer throws, the base is still what the page holds, and the next
  // call works out the missing changes again.
  sent = doc;
  return out;
}

std::string rawSerialise(std::string_view) {
  const SchoolDocument* doc = documentStore().document();
  if (!doc) throw ApiFailure{"Nenhuma escola aberta."};
  std::string text = serialiseDocument(*doc);
  std::string reply = "{\"text\":";
  // Escaping lengthens the text, so an eighth more plus 64 bytes is set aside: 4 000 000 bytes of
  // text reserve 4 500 064. A text that needs more escapes just makes the string grow.
  reply.reserve(text.size() + text.size() / 8 + 64);
  appendJsonString(reply, text);
  reply += ",\"revision\":" + std::to_string(documentStore().revision()) + "}";
  return reply;
}

}  // namespace

std::string openFileText(std::string_view fileText, std::optional<std::string> path) {
  auto doc = parseDocument(fileText);
  if (!doc) throw ApiFailure{doc.error()};
  documentStore().open(std::move(doc).value(), std::move(path));
  return storeStateJson(documentStore()).dump();
}

std::optional<std::string> serialisedFileText() {
  const SchoolDocument* doc = documentStore().document();
  if (!doc) return std::nullopt;
  return serialiseDocument(*doc);
}

// These names, apart from store.snapshotChanges, also stand in registerDocumentApi; both handlers
// of a name must keep giving the same answer.
void registerRawDocumentApi(RawHandlerTable& table) {
  table["store.openText"] = rawOpenText;
  table["store.snapshot"] = rawSnapshot;
  table["store.serialise"] = rawSerialise;
  table["store.snapshotChanges"] = rawSnapshotChanges;
}

void registerDocumentApi(HandlerTable& table) {
  table["store.openText"] = openText;
  table["store.close"] = [](const json&) {
    documentStore().close();
    return storeStateJson(documentStore());
  };
  table["store.undo"] = [](const json&) {
    documentStore().undo();
    return storeStateJson(documentStore());
  };
  table["store.redo"] = [](const json&) {
    documentStore().redo();
    return storeStateJson(documentStore());
  };
  table["store.apply"] = apply;
  table["store.markSaved"] = markSaved;
  table["store.state"] = [](const json&) { return storeStateJson(documentStore()); };
  table["store.snapshot"] = snapshot;
  table["store.logo"] = logo;
  table["store.serialise"] = serialise;
  table["document.newId"] = [](const json&) { return json(newId()); };
}

}  // namespace quorvel::api
