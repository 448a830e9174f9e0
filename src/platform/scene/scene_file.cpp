/*
 * Turns JSON scene text into a dormant Scene in two stages. Expander first resolves templates,
 * patches and overrides into a plain Node tree, tagging each field value with the scope it was
 * written in; Builder then creates objects and components from that tree and reads the fields
 * last, once every object a path may name exists. Faults are gathered in a shared error list
 * rather than thrown, and a scene is handed out only if that list is empty. Templates used as
 * assets take the same route through a one-object scene, and are cached by name.
 */
#include "platform/scene/scene_file.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "platform/core/assets.h"
#include "platform/core/log.h"

namespace aero {
namespace {

// The value stays raw JSON until Builder::readFields. scope numbers the template use whose data
// wrote it, or 0 for the scene, and decides where object paths inside the value start.
struct FieldValue {
  std::string name;
  Json value;
  int scope;
};

struct ComponentEntry {
  std::string cls;
  // Empty when the data says nothing, in which case the component keeps its own initial state.
  std::optional<bool> enabled;
  std::vector<FieldValue> fields;
  std::string where;  // for messages: the object path in the data
};

// One object after expansion. The initial values stand for keys that neither a template nor the
// object sets.
struct Node {
  std::string name = "Object";
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec3 position{0, 0, 0};
  Vec3 rotation{0, 0, 0};
  Vec3 scale{1, 1, 1};
  std::vector<ComponentEntry> components;
  std::vector<Node> children;
  int scopeRootOf = -1;  // this node is the root of that template scope
};

// A fault in the data; `where` is the object path in the data.
struct DataError {
  std::string where;
  std::string message;
};

// Takes a byte offset from 0 and gives line and column from 1; columns count bytes, not
// characters. In "ab\ncd" byte 4 is the d, giving 2:2. An offset past the end gives the position
// after the last byte.
std::string lineColumn(const std::string& text, std::size_t byte) {
  std::size_t line = 1, col = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return std::to_string(line) + ":" + std::to_string(col);
}

// Real scenes nest a few dozen levels; the bound keeps every recursive walk of the data
// (expansion, building, error texts) far from the stack's end.
constexpr int kMaxJsonDepth = 200;
constexpr int kMaxObjectDepth = 100;

// The byte at which the text's brackets nest deeper than kMaxJsonDepth, if they do.
std::optional<std::size_t> tooDeep(const std::string& text) {
  // Needs no valid JSON: it only counts brackets outside strings, and leaves unbalanced ones for
  // the parser to report. The bracket that opens level 201 is the one returned.
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string and expose brackets within
      // it.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}

// On failure adds one message of the form label:line:column and returns nothing. The depth check
// comes first, so that no overly deep value is ever built.
std::optional<Json> parseJson(const std::string& text, const std::string& label,
                              std::vector<std::string>& errors) {
  if (auto at = tooDeep(text)) {
    errors.push_back(label + ":" + lineColumn(text, *at) + ": nested deeper than " +
                     std::to_string(kMaxJsonDepth) + " levels");
    return std::nullopt;
  }
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    std::string msg = e.what();
    // nlohmann's text starts "[json.exception.parse_error.101] parse error at line 1, ...: "
    auto colon = msg.find(": ", msg.find("parse error"));
    std::string what = colon == std::string::npos ? msg : msg.substr(colon + 2);
    // e.byte counts from 1 and is 0 when unknown, while lineColumn counts from 0.
    std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
    errors.push_back(label + ":" + lineColumn(text, at) + ": malformed JSON: " + what);
    return std::nullopt;
  } catch (const Json::exception& e) {
    // A number beyond a double: the reader names the token but not its place.
    std::string msg = e.what();
    // Looks for the first place in the text where the quoted token occurs; without a token or a
    // match the message points to 1:1.
    std::size_t at = 0;
    auto open = msg.find('\''), close = msg.rfind('\'');
    if (open != std::string::npos && close > open) {
      auto found = text.find(msg.substr(open + 1, close - open - 1));
      if (found != std::string::npos) at = found;
    }
    auto space = msg.find("] ");
    errors.push_back(label + ":" + lineColumn(text, at) + ": " +
                     (space == std::string::npos ? msg : msg.substr(space + 2)));
    return std::nullopt;
  }
}

bool readText(const std::filesystem::path& file, std::string& out) {
  // A NUL would cut the name short and open another file; a folder reads as nothing.
  std::error_code ec;
  if (file.native().find('\0') != std::string::npos || !std::filesystem::is_regular_file(file, ec)) return false;
  // Binary mode keeps the bytes as they are on disk, so the parser's offsets fit the file.
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  // An empty file counts as read and gives an empty text; the JSON parser then reports it.
  return static_cast<bool>(in) || in.eof();
}

std::filesystem::path templatePath(const std::string& name) {
  return dataDir() / "scenes" / "templates" / (name + ".json");
}

// Builds Node trees from JSON, with templates as the base and the object's own keys on top. expand
// returns false when an object cannot be used and its caller drops it; lesser faults are recorded
// while it still returns true, so only the error list tells whether the data is sound.
class Expander {
 public:
  explicit Expander(std::vector<DataError>& errors) : errors_(errors) {}
  int scopeCount = 1;  // scope 0 is the scene

  bool expand(const Json& j, int scope, const std::string& where, Node& out) {
    // Templates within templates nest objects beyond what one file's bracket bound allows.
    if (depth_ >= kMaxObjectDepth) {
      fail(where, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
      return false;
    }
    // Counts through template boundaries: an object made from a template uses two levels, one for
    // itself and one for the template's root.
    ++depth_;
    const bool ok = expandObject(j, scope, where, out);
    --depth_;
    return ok;
  }

 private:
  bool expandObject(const Json& j, int scope, const std::string& where, Node& out) {
    if (!j.is_object()) {
      fail(where, "an object entry must be a JSON object, got " + j.dump());
      return false;
    }
    static const char* known[] = {"name",  "tag",        "layer",    "active",   "position",
                                  "rotation", "scale",   "components", "children", "template",
                                  "overrides"};
    // Unknown keys do not stop the expansion, so one run can report several faults.
    for (auto& [key, _] : j.items()) {
      bool ok = false;
      for (const char* k : known) ok = ok || key == k;
      if (!ok) fail(where, "unknown key \"" + key + "\"");
    }
    std::string here = where;
    if (j.contains("template")) {
      if (!j["template"].is_string()) {
        fail(where, "\"template\" must be a template name");
        return false;
      }
      std::string name = j["template"].get<std::string>();
      const Json* root = loadTemplate(name, where);
      if (!root) return false;
      // The stack holds only the templates being expanded at this moment. Using one twice side by
      // side is fine, while a containing b containing a is caught on the second a.
      if (std::find(stack_.begin(), stack_.end(), name) != stack_.end()) {
        fail(where, "template \"" + name + "\" includes itself");
        return false;
      }
      stack_.push_back(name);
      // Every use of a template gets a number of its own, even for the same file, so that paths in
      // two copies lead to different objects. It is taken before the recursion, so an outer use
      // has a lower number than those inside it.
      int tscope = scopeCount++;
      bool ok = expand(*root, tscope, where + " (template " + name + ")", out);
      // Popped before the result is looked at, so a failed template does not stay on the stack and
      // make a later use look like a cycle.
      stack_.pop_back();
      if (!ok) return false;
      out.scopeRootOf = tscope;
    }
    if (j.contains("name")) {
      if (!j["name"].is_string() || j["name"].get<std::string>().empty()) {
        fail(where, "\"name\" must be a non-empty text");
      } else {
        out.name = j["name"].get<std::string>();
        if (out.name.find('/') != std::string::npos) fail(where, "an object name cannot hold '/'");
      }
    }
    // Comes after the template has filled out and before the overrides, so the object's keys win
    // over the template's root, and overrides then work on the merged tree.
    applyPatch(j, scope, where, out);
    if (j.contains("overrides")) {
      if (!j.contains("template")) fail(where, "\"overrides\" needs a \"template\"");
      const Json& ov = j["overrides"];
      if (!ov.is_object()) {
        fail(where, "\"overrides\" must map child paths to changes");
      } else {
        for (auto& [path, patch] : ov.items()) {
          // Looked up afresh for every path, because an earlier override may have added children
          // and so moved nodes within their vector.
          Node* target = findNode(out, path);
          if (!target) {
            fail(where, "override names no child \"" + path + "\" of the template");
            continue;
          }
          if (!patch.is_object()) {
            fail(where + "/" + path, "an override must be a JSON object");
            continue;
          }
          for (auto& [key, _] : patch.items())
            if (key == "template" || key == "overrides" || key == "name")
              fail(where + "/" + path, "an override cannot change \"" + key + "\"");
          // Passes the scope of the override's author, not the template's, so object paths in a
          // changed field start from where the override was written.
          applyPatch(patch, scope, where + "/" + path, *target);
        }
      }
    }
    return true;
  }

  void fail(const std::string& where, const std::string& message) {
    errors_.push_back({where, message});
  }

  // Returns the template's "root" value, or null after recording why. Failures are not remembered,
  // so each use of a broken template is reported at its own place.
  const Json* loadTemplate(const std::string& name, const std::string& where) {
    auto it = templates_.find(name);
    if (it != templates_.end()) return &it->second;
    std::string text;
    auto file = templatePath(name);
    if (!readText(file, text)) {
      fail(where, "unknown template \"" + name + "\" (no file " + file.string() + ")");
      return nullptr;
    }
    std::vector<std::string> parseErrors;
    auto parsed = parseJson(text, file.string(), parseErrors);
    if (!parsed) {
      for (auto& e : parseErrors) fail(where, e);
      return nullptr;
    }
    if (!parsed->is_object() || !parsed->contains("root")) {
      fail(where, "template file " + file.string() + " needs a \"root\" object");
      return nullptr;
    }
    return &(templates_[name] = (*parsed)["root"]);
  }

  // Follows names separated by '/' downwards from the given node and takes the first match among
  // siblings. The start node itself is never the result, and an empty part, as left by a trailing
  // slash, matches only an empty name.
  static Node* findNode(Node& from, const std::string& path) {
    Node* at = &from;
    std::size_t start = 0;
    while (true) {
      std::size_t slash = path.find('/', start);
      std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      Node* next = nullptr;
      for (auto& c : at->children)
        if (c.name == part) {
          next = &c;
          break;
        }
      if (!next) return nullptr;
      at = next;
      if (slash == std::string::npos) return at;
      start = slash + 1;
    }
  }

  void readVec3(const Json& j, const char* key, Vec3& out, const std::string& where) {
    if (!j.contains(key)) return;
    const Json& v = j[key];
    const auto isFloat = [](const Json& n) { return n.is_number() && fitsFloat(n.get<double>()); };
    // All or nothing: one bad element leaves the old vector untouched. The range is tested as a
    // double, before the value is narrowed to float.
    if (!v.is_array() || v.size() != 3 || !isFloat(v[0]) || !isFloat(v[1]) || !isFloat(v[2])) {
      fail(where, std::string("\"") + key + "\" must be a list of three numbers, got " + v.dump());
      return;
    }
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  }

  // Shared by objects and overrides. Keys that are absent or wrong leave the old value, components
  // merge by class, and children are added to those already there: a template with two children
  // and a patch with one gives three.
  void applyPatch(const Json& j, int scope, const std::string& where, Node& out) {
    if (j.contains("tag")) {
      if (!j["tag"].is_string())
        fail(where, "\"tag\" must be a text");
      else if (!isKnownTag(j["tag"].get<std::string>()))
        fail(where, "unknown tag \"" + j["tag"].get<std::string>() + "\"");
      else
        out.tag = j["tag"].get<std::string>();
    }
    if (j.contains("layer")) {
      // The range is tested in 64 bits, since converting to int first could make a huge number
      // look valid: 4294967297 would turn into 1.
      if (!j["layer"].is_number_integer() || j["layer"].get<std::int64_t>() < 0 ||
          j["layer"].get<std::int64_t>() > 31)
        fail(where, "\"layer\" must be a whole number from 0 to 31");
      else
        out.layer = j["layer"].get<int>();
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean())
        fail(where, "\"active\" must be true or false");
      else
        out.active = j["active"].get<bool>();
    }
    readVec3(j, "position", out.position, where);
    readVec3(j, "rotation", out.rotation, where);
    readVec3(j, "scale", out.scale, where);
    if (j.contains("components")) {
      const Json& comps = j["components"];
      if (!comps.is_array()) {
        fail(where, "\"components\" must be a list");
      } else {
        for (const Json& c : comps) mergeComponent(c, scope, where, out);
      }
    }
    if (j.contains("children")) {
      const Json& kids = j["children"];
      if (!kids.is_array()) {
        fail(where, "\"children\" must be a list");
      } else {
        for (const Json& k : kids) {
          Node child;
          // Used only to name the child in messages, before expansion has settled its real name.
          std::string name = k.is_object() && k.contains("name") && k["name"].is_string()
                                 ? k["name"].get<std::string>()
                                 : (k.is_object() && k.contains("template") && k["template"].is_string()
                                        ? k["template"].get<std::string>()
                                        : "?");
          if (expand(k, scope, where + "/" + name, child)) out.children.push_back(std::move(child));
        }
      }
    }
  }

  // An object keeps one entry per class, so naming a class again, in the same list or in a patch,
  // changes the existing entry. If a template sets a = 1 and b = 2 and the scene sets a = 5, then
  // a becomes 5 in the scene's scope while b keeps the template's.
  void mergeComponent(const Json& c, int scope, const std::string& where, Node& out) {
    if (!c.is_object() || !c.contains("class") || !c["class"].is_string()) {
      fail(where, "a component entry needs \"class\": a class name");
      return;
    }
    std::string cls = c["class"].get<std::string>();
    ComponentEntry* entry = nullptr;
    for (auto& e : out.components)
      if (e.cls == cls) {
        entry = &e;
        break;
      }
    if (!entry) {
      out.components.push_back({cls, std::nullopt, {}, where});
      entry = &out.components.back();
    }
    for (auto& [key, value] : c.items()) {
      if (key == "class") continue;
      if (key == "enabled") {
        if (!value.is_boolean())
          fail(where, cls + ": \"enabled\" must be true or false");
        else
          entry->enabled = value.get<bool>();
        continue;
      }
      auto it = std::find_if(entry->fields.begin(), entry->fields.end(),
                             [&name = key](const FieldValue& f) { return f.name == name; });
      if (it != entry->fields.end())
        *it = {key, value, scope};
      else
        entry->fields.push_back({key, value, scope});
    }
  }

  std::vector<DataError>& errors_;
  // Must be a container whose elements stay put, as std::map guarantees: expandObject holds a
  // pointer to one root while nested templates add more.
  std::map<std::string, Json> templates_;
  std::vector<std::string> stack_;
  int depth_ = 0;
};

}  // namespace

// Parents children without running callbacks: the scene is dormant until activated.
struct SceneLinker {
  static void attach(Object* child, std::unique_ptr<Object> owned, Object* parent) {
    child->attach(std::move(owned), parent, parent->scene_);
  }
};

namespace {

// Works in two passes: create for every root first, then readFields once. During the second pass
// it also serves as the context through which field readers look up objects and assets.
class Builder : public LoadContext {
 public:
  Builder(Scene& scene, std::vector<DataError>& errors) : scene_(scene), errors_(errors) {}
  std::vector<Object*> scopeRoots;  // index = scope; 0 (the scene) stays null

  std::unique_ptr<Object> create(const Node& n, const std::string& path) {
    auto obj = std::make_unique<Object>(n.name);
    obj->setTag(n.tag);
    obj->setLayer(n.layer);
    if (!n.active) obj->setActive(false);
    Transform* t = obj->transform();
    t->setLocalPosition(n.position);
    t->setLocalEulerAngles(n.rotation);
    t->setLocalScale(n.scale);
    if (n.scopeRootOf >= 0) {
      // Scopes need not arrive in order; the slots skipped by the resize hold null.
      if (scopeRoots.size() <= static_cast<std::size_t>(n.scopeRootOf)) scopeRoots.resize(n.scopeRootOf + 1);
      scopeRoots[n.scopeRootOf] = obj.get();
    }
    for (const ComponentEntry& e : n.components) {
      const ClassInfo* cls = Registry::get().find(e.cls);
      if (!cls) {
        errors_.push_back({path, "unknown class \"" + e.cls + "\""});
        continue;
      }
      if (!cls->create) {
        errors_.push_back({path, "class " + e.cls + " cannot be added in scene data"});
        continue;
      }
      Component* c = obj->addComponent(*cls);
      if (e.enabled) {
        if (auto* b = dynamic_cast<Behaviour*>(c))
          b->setEnabled(*e.enabled);
        else
          errors_.push_back({path, e.cls + " has no enabled flag"});
      }
      // Fields wait, because a value may name an object that has not been created yet. The entry
      // is kept as a pointer, so the Node tree must stay unchanged until readFields is done.
      pending_.push_back({Ref<Component>(c), &e, path});
    }
    for (const Node& child : n.children) {
      auto kid = create(child, path + "/" + child.name);
      // Taken before the move, since the order in which arguments are evaluated is not fixed and
      // kid could already be empty.
      Object* raw = kid.get();
      SceneLinker::attach(raw, std::move(kid), obj.get());
    }
    return obj;
  }

  void readFields() {
    for (auto& p : pending_) {
      Component* c = p.component.get();
      if (!c) continue;
      for (const FieldValue& f : p.entry->fields) {
        const FieldInfo* info = c->classInfo().findField(f.name);
        if (!info) {
          errors_.push_back({p.path, p.entry->cls + " has no field \"" + f.name + "\""});
          continue;
        }
        // Set for each field, not each component, because merging can leave values from different
        // scopes side by side.
        scope_ = f.scope;
        try {
          info->read(*c, f.value, *this);
        } catch (const FieldError& e) {
          // Caught per field, so one bad value does not keep the remaining fields from being read
          // and checked.
          errors_.push_back({p.path, p.entry->cls + "." + f.name + ": " + e.what()});
        } catch (const Json::exception& e) {
          errors_.push_back({p.path, p.entry->cls + "." + f.name + ": " + e.what()});
        }
      }
    }
  }

  // A leading '/' starts at the scene's roots. Otherwise a value written in a template starts at
  // that template's root, where "." or an empty path means the root itself and "./x" equals "x".
  // In the scene's own data the first part names a root: "A/b/c" finds root A, then its child path
  // "b/c". Needs the roots to be adopted already; gives null if nothing matches.
  Object* resolveObject(const std::string& pathIn) override {
    std::string path = pathIn;
    Object* base = nullptr;
    if (!path.empty() && path[0] == '/') {
      path = path.substr(1);
    } else if (scope_ > 0 && static_cast<std::size_t>(scope_) < scopeRoots.size()) {
      base = scopeRoots[scope_];
    }
    if (base) {
      if (path == "." || path.empty()) return base;
      if (path.rfind("./", 0) == 0) path = path.substr(2);
      return base->findChild(path);
    }
    auto slash = path.find('/');
    Object* root = scene_.root(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    return root->findChild(path.substr(slash + 1));
  }

  bool assetExists(const std::string& kind, const std::string& name) override {
    // The qualified name is needed, as the member hides the free function and would call itself.
    return aero::assetExists(kind, name);
  }

 private:
  struct PendingComponent {
    Ref<Component> component;
    const ComponentEntry* entry;
    std::string path;
  };
  Scene& scene_;
  std::vector<DataError>& errors_;
  std::vector<PendingComponent> pending_;
  int scope_ = 0;
};

}  // namespace

// With collectAll every object is expanded and built even after a fault, so that class and field
// errors are listed too. Without it, work stops after the first root object with a fault and
// nothing is built.
SceneLoadResult buildSceneText(const std::string& text, const std::string& label,
                               const std::string& name, int buildIndex, bool collectAll) {
  SceneLoadResult result;
  auto parsed = parseJson(text, label, result.errors);
  if (!parsed) return result;
  const Json& doc = *parsed;
  if (!doc.is_object()) {
    result.errors.push_back(label + ": a scene file must be a JSON object");
    return result;
  }
  for (auto& [key, _] : doc.items())
    if (key != "objects" && key != "name") result.errors.push_back(label + ": unknown key \"" + key + "\"");
  if (!doc.contains("objects") || !doc["objects"].is_array()) {
    result.errors.push_back(label + ": a scene file needs \"objects\": a list");
    return result;
  }

  std::vector<DataError> errors;
  Expander expander(errors);
  std::vector<Node> roots;
  for (const Json& j : doc["objects"]) {
    std::string rootName = j.is_object() && j.contains("name") && j["name"].is_string()
                               ? j["name"].get<std::string>()
                               : (j.is_object() && j.contains("template") && j["template"].is_string()
                                      ? j["template"].get<std::string>()
                                      : "?");
    Node n;
    if (expander.expand(j, 0, rootName, n)) roots.push_back(std::move(n));
    if (!collectAll && !errors.empty()) break;
  }

  auto scene = std::make_unique<Scene>(name, buildIndex);
  if (errors.empty() || collectAll) {
    Builder builder(*scene, errors);
    // All roots must be in the scene before readFields, which searches them by name.
    for (const Node& n : roots) scene->adoptRoot(builder.create(n, n.name));
    builder.readFields();
  }

  for (auto& e : errors) result.errors.push_back(label + ": " + e.where + ": " + e.message);
  // One error of any kind withholds the scene; the half-built one is destroyed on return.
  if (result.errors.empty()) result.scene = std::move(scene);
  return result;
}

SceneLoadResult buildSceneFile(const std::filesystem::path& file, const std::string& name,
                               int buildIndex, bool collectAll) {
  std::string text;
  if (!readText(file, text)) {
    SceneLoadResult r;
    r.errors.push_back(file.string() + ": cannot read the scene file");
    return r;
  }
  return buildSceneText(text, file.string(), name, buildIndex, collectAll);
}

// ---- templates as assets --------------------------------------------------------------------

struct TemplateCache {
  std::map<std::string, std::unique_ptr<Template>> built;
  static TemplateCache& get() {
    static TemplateCache cache;
    return cache;
  }
  Template* find(const std::string& name) {
    auto it = built.find(name);
    if (it != built.end()) return it->second.get();
    // Wraps the name in a scene with a single object, so templates pass through the same checks as
    // scene files. collectAll is left to its default here.
    Json doc = {{"objects", Json::array({Json{{"template", name}}})}};
    auto result = buildSceneText(doc.dump(), templatePath(name).string(), "template " + name, -1);
    if (!result.ok()) {
      for (auto& e : result.errors) logError(e);
      built[name] = nullptr;
      return nullptr;
    }
    auto t = std::make_unique<Template>();
    t->holder_ = std::move(result.scene);
    // The holder owns the object and the prototype only points into it. Without errors the one
    // object has become a root, so front() exists.
    t->prototype_ = t->holder_->roots().front().get();
    return (built[name] = std::move(t)).get();
  }
};

Template* Template::findAsset(const std::string& name) { return TemplateCache::get().find(name); }

Object* Template::instantiate(Object* parent) const {
  return Engine::get().instantiate(*prototype_, parent);
}

// Destroys the templates, so pointers obtained from findAsset must not be used after this.
void clearTemplateCache() { TemplateCache::get().built.clear(); }

namespace {
// The variable exists to run the registration while statics are initialised. The check only asks
// whether a plain name has a file; it does not parse it, so building the template can still fail.
const bool g_templateKind = [] {
  registerAssetKind(Template::kAssetKind, [](const std::string& name) {
    std::error_code ec;
    return !name.empty() && name.find('/') == std::string::npos && name.find('\0') == std::string::npos &&
           std::filesystem::is_regular_file(templatePath(name), ec);
  });
  return true;
}();
}  // namespace

namespace {
// Gathers text values under "template" at any level, children and overrides included. The template
// files themselves are not opened, so templates used inside them are not listed.
void collectTemplates(const Json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    if (auto t = j.find("template"); t != j.end() && t->is_string()) out.insert(t->get<std::string>());
    for (const auto& [key, value] : j.items()) collectTemplates(value, out);
  } else if (j.is_array()) {
    for (const auto& value : j) collectTemplates(value, out);
  }
}
}  // namespace

std::set<std::string> templatesUsedBy(const std::filesystem::path& file) {
  std::set<std::string> out;
  std::string text;
  // The depth check bounds the recursion above. With exceptions off, malformed text gives a
  // discarded value that is neither object nor array, so like an unreadable file it ends in an
  // empty set.
  if (readText(file, text) && !tooDeep(text))
    collectTemplates(Json::parse(text, nullptr, /*allow_exceptions=*/false), out);
  return out;
}

}  // namespace aero
