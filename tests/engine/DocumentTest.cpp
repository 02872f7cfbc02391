// Scene and template documents: references by path, lists and dictionaries, handlers, aliases,
// instantiation under a parent, described members as fields, and documents that fail with their
// message.
#include <gtest/gtest.h>

#include <boost/describe/class.hpp>
#include <boost/json/parse.hpp>
#include <cstring>
#include <functional>
#include <map>

#include "engine/document/ComponentRegistration.h"
#include "engine/document/Documents.h"
#include "engine/document/EditorDictionary.h"
#include "engine/document/SpareCopy.h"
#include "engine/document/Template.h"
#include "engine/present/TreeDump.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace enginetest {

using testsupport::EngineTest;

enum class Slot { First, Second };
// Describing the enumeration gives its values their names, and documents write them by name:
// "Second" is a key of labels and a value of slot, while "Third" is refused.
BOOST_DESCRIBE_ENUM(Slot, First, Second)

struct Look {
  std::vector<engine::Sprite> images;
  int price = 0;
};
// The described members become the keys of a nested object, so "look" in a document takes "images"
// and "price".
BOOST_DESCRIBE_STRUCT(Look, (), (images, price))

// A named dictionary, as the game declares them.
class SoundsByName : public engine::EditorDictionary<std::string, engine::AudioClip> {};

// The component that most documents here fill. Its fields cover references to components and
// objects, lists, dictionaries, a template and a nested structure, and its two methods serve as
// button handlers, one without an argument and one with a number. The constructor of DocumentTest
// registers it.
class Holder : public engine::Behaviour {
 public:
  engine::Ref<engine::Label> title;
  engine::Ref<engine::SceneObject> panel;
  std::vector<engine::Ref<engine::Button>> buttons;
  std::vector<engine::Ref<engine::SceneObject>> named;
  engine::EditorDictionary<Slot, engine::Ref<engine::Label>> labels;
  SoundsByName sounds;
  // Holds the template that a document names, not a built object; the test builds it later through
  // Instantiate.
  engine::Template<engine::SceneObject> other;
  Look look;
  float speed = 0;
  // Keeps what Awake saw through title. "Hello" means that the reference and the label's text were
  // both in place before waking, "none" that the reference was still empty.
  std::string titleInAwake;
  int closed = 0;
  int added = 0;
  void Close() { ++closed; }
  void Add(int amount) { added += amount; }

 protected:
  void Awake() override { titleInAwake = title ? title->Text() : "none"; }
};

// A behaviour whose document fields are the members it describes, plus one by its setter.
class Badge : public engine::Behaviour {
 public:
  engine::Ref<engine::Label> caption;
  int count = 0;
  int shown = 0;  // not described: not a field
  float scale = 1;
  // Doubles its argument so that a test can tell a call of the setter from a plain write to scale:
  // 4 in a document must end as 8.
  void SetScale(float value) { scale = value * 2; }

  BOOST_DESCRIBE_CLASS(Badge, (engine::Behaviour), (caption, count), (), ())
};

// Fields of every kind whose values read the same in every copy.
class Plain : public engine::Component {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  Slot slot = Slot::First;
  std::string text;
  engine::Vec2 size;
  engine::Vec3 at;
  engine::Color tint, shade;
  engine::ColorGradient ramp;
  std::vector<engine::Color> tints;
  std::string said;
  // Adds a mark of its own, so "hello!" proves that the value went through this call. The member
  // said is left out of the description and is reached only by this route.
  void Say(const std::string& words) { said = words + "!"; }

  BOOST_DESCRIBE_CLASS(Plain, (engine::Component),
                       (flag, count, speed, slot, text, size, at, tint, shade, ramp, tints), (), ())
};

// Notes its object's creation and enable steps in the recorded steps.
class Waking : public engine::Behaviour {
 protected:
  // Writes to the shared list of steps, where the order of entries shows the order in which the
  // objects of a copy wake.
  void Awake() override { testsupport::Steps().push_back(Owner().Name() + ":Awake"); }
  void OnEnable() override { testsupport::Steps().push_back(Owner().Name() + ":OnEnable"); }
};

// Takes the fields of Badge through the registry and describes its own.
class GoldBadge : public Badge {
 public:
  std::string metal;

  BOOST_DESCRIBE_CLASS(GoldBadge, (Badge), (metal), (), ())
};

namespace {

using engine::DocumentError;
using engine::SceneObject;
using engine::Template;

// The paths start with the name of the top object and point at objects declared further down, so
// they can be settled only once the whole tree is known. The two dictionaries use both accepted
// forms: labels is an object with keys, sounds a list of pairs. The null in buttons keeps its
// place as an empty reference, and Ok is inactive so that the tests can tell whether the flag was
// applied.
const char* kHolder = R"({"objects": [{
  "name": "Popup", "rect": {"position": [10, 20], "size": [300, 200]},
  "components": [{"type": "Holder", "title": "Popup/Panel/Title", "panel": "Popup/Panel",
                  "buttons": ["Popup/Panel/Ok", null], "labels": {"Second": "Popup/Panel/Title"},
                  "sounds": [["click", "Sounds/click"]], "other": "Popups/Other",
                  "look": {"images": ["Town/a"], "price": 3}, "speed": 70}],
  "children": [{"name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
    "children": [
      {"name": "Title", "components": [{"type": "Label", "text": "Hello"}]},
      {"name": "Ok", "active": false, "components": [
        {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Popup", "type": "Holder", "call": "Close"},
                                       {"target": "Popup", "type": "Holder", "call": "Add",
                                        "argument": 25}]}]}
    ]}]
}]})";

class DocumentTest : public EngineTest {
 protected:
  // The component registry is shared by the process, while the documents are put in place afresh
  // for each test. Template names leave out the "Templates/" folder and the ".json" ending, and
  // the alias file maps one such name to another.
  DocumentTest() {
    engine::RegisterComponent<Holder>(engine::ComponentRegistry::Global(), "Holder")
        .Field("title", &Holder::title)
        .Field("panel", &Holder::panel)
        .Field("buttons", &Holder::buttons)
        .Field("named", &Holder::named)
        .Field("labels", &Holder::labels)
        .Field("sounds", &Holder::sounds)
        .Field("other", &Holder::other)
        .Field("look", &Holder::look)
        .Field("speed", &Holder::speed)
        .Operation("Close", &Holder::Close)
        .Operation("Add", &Holder::Add);
    Put("Templates/Popups/Holder.json", kHolder);
    Put("Templates/Popups/Other.json", R"({"objects": [{"name": "Other"}]})");
    Put("Templates/Aliases.json", R"({"Popups/Anna": "Popups/Holder"})");
  }
};

TEST_F(DocumentTest, ATemplateWithReferencesByPathIsBuiltBeforeItWakes) {
  auto& parent = SceneObject::Create("Parent");
  // The popup gives its position as 10, 20, so under this parent it must land at 110, 70.
  parent.GetTransform().SetLocalPosition({100, 50, 0});
  Holder& h = Template<Holder>("Popups/Holder").Instantiate(&parent);
  EXPECT_EQ(h.Owner().Path(), "Parent/Popup");
  EXPECT_EQ(h.titleInAwake, "Hello") << "fields are set before the creation step";
  EXPECT_EQ(h.panel.Get(), parent.Find("Popup/Panel"));
  ASSERT_EQ(h.buttons.size(), 2u);
  EXPECT_FALSE(h.buttons[1]);
  EXPECT_FALSE(h.buttons[0]->Owner().ActiveSelf());
  // The object of this button is inactive, yet a click made from code still runs its two handlers,
  // Close and then Add with 25.
  h.buttons[0]->Click();
  EXPECT_EQ(h.closed, 1) << "the handler bound in the document";
  EXPECT_EQ(h.added, 25) << "with the number it names";
  EXPECT_EQ(h.labels.at(Slot::Second), h.title);
  EXPECT_EQ(h.sounds.at("click").name, "Sounds/click");
  // A clip whose file is absent keeps the name from the document and fails nothing; only Exists
  // tells the difference.
  EXPECT_FALSE(h.sounds.at("click").Exists());
  EXPECT_EQ(h.look.price, 3);
  EXPECT_EQ(h.look.images.at(0).name, "Town/a");
  EXPECT_EQ(h.speed, 70);
  EXPECT_EQ(h.other.Instantiate(nullptr).Name(), "Other");
  EXPECT_EQ(h.Owner().GetTransform().Position(), (engine::Vec3{110, 70, 0}));
  // The panel's anchors span its whole parent and its own size is 0, 0, so it takes the popup's
  // full 300 by 200.
  EXPECT_EQ(engine::RectTransform::Of(*parent.Find("Popup/Panel")).Size(),
            (engine::Vec2{300, 200}));

  // With true, the position in the document is kept as the world position, so the copy stands at
  // 10, 20 and is not moved by the parent's 100, 50.
  Holder& again = Template<Holder>("Popups/Anna").Instantiate(&parent, true);
  EXPECT_NE(&again, &h) << "an alias gives a fresh copy of the same document";
  EXPECT_EQ(again.Owner().Parent(), &parent);
  EXPECT_EQ(again.Owner().GetTransform().Position(), (engine::Vec3{10, 20, 0}));
  EXPECT_EQ(parent.ChildCount(), 2u);
}

// The objects and components of one copy are made together, but each dies on its own, and a
// handle kept after the whole copy is gone still tells so.
TEST_F(DocumentTest, EachPartOfACopyDiesAloneAndItsHandlesOutliveIt) {
  Holder& h = Template<Holder>("Popups/Holder").Instantiate(nullptr);
  engine::Ref<SceneObject> root(h.Owner()), panel(h.panel.Get());
  engine::Ref<Holder> holder(h);
  ASSERT_TRUE(panel);
  // No frame is running, so the destroy acts at once and the handles can be asked on the next
  // lines. The holder sits on the root and must outlive its panel.
  engine::Destroy(*panel);
  EXPECT_FALSE(panel);
  EXPECT_TRUE(root);
  EXPECT_TRUE(holder);
  engine::Destroy(*root);
  EXPECT_FALSE(root);
  EXPECT_FALSE(holder);
  Holder& next = Template<Holder>("Popups/Holder").Instantiate(nullptr);
  EXPECT_TRUE(next.panel) << "a new copy's parts live whatever became of the old one's";
  // The old handle must stay empty although a new panel of the same template now lives.
  EXPECT_FALSE(panel);
}

// Rectangles stretched inside stretched ones, each placed from its parent's on the way down:
// every object lands where its shape set by hand, one object after another, puts it.
TEST_F(DocumentTest, NestedRectanglesLandWhereTheirShapesSetByHandPutThem) {
  // The members stand in the order of SetShape's parameters, and the same values go into the
  // document and into the objects shaped by hand.
  struct Shape {
    const char* name;
    engine::Vec2 anchorMin, anchorMax, pivot, size, position;
  };
  const Shape shapes[] = {
      {"Outer", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -60}, {3, 5}},
      {"Middle", {0.25f, 0}, {1, 0.5f}, {0, 1}, {-10, 20}, {7, -9}},
      {"Inner", {0.1f, 0.2f}, {0.9f, 0.7f}, {0.3f, 0.6f}, {1.5f, -2.5f}, {-4.25f, 6.75f}},
  };
  // std::to_string writes six decimals, which is enough for each value used here to be read back
  // as the same float; the exact comparisons at the end rely on that.
  auto pair = [](engine::Vec2 v) {
    std::string text = "[";
    return text.append(std::to_string(v.x)).append(", ").append(std::to_string(v.y)).append("]");
  };
  std::string object;
  // The text grows from the inside out: Inner is written first, then wrapped as the child of
  // Middle, and that as the child of Outer.
  for (auto it = std::rbegin(shapes); it != std::rend(shapes); ++it) {
    std::string entry = "{\"name\": \"";
    entry.append(it->name).append("\", \"rect\": {\"anchorMin\": ").append(pair(it->anchorMin));
    entry.append(", \"anchorMax\": ").append(pair(it->anchorMax));
    entry.append(", \"pivot\": ").append(pair(it->pivot));
    entry.append(", \"size\": ").append(pair(it->size));
    entry.append(", \"position\": ").append(pair(it->position)).append("}");
    if (!object.empty()) entry.append(", \"children\": [").append(object).append("]");
    object = entry.append("}");
  }
  std::string document = "{\"objects\": [";
  Put("Templates/Nested.json", document.append(object).append("]}"));
  auto& screen = SceneObject::Create("Screen");
  // The size is the starting point for each stretched rectangle below it. Outer spans the whole
  // screen with a size of -40, -60, so it comes to 293 by 457, and Middle is measured from that.
  engine::RectTransform::Of(screen).SetSizeDelta({333, 517});
  Template<SceneObject>("Nested").Instantiate(&screen);
  SceneObject* built = &screen;
  // The same screen again, for the objects shaped by hand.
  SceneObject* byHand = &SceneObject::Create("Hand");
  engine::RectTransform::Of(*byHand).SetSizeDelta({333, 517});
  // Both trees go down one level per round. By hand, a parent has its final shape before its child
  // is created, whereas the document's tree was finished in one go.
  for (const Shape& shape : shapes) {
    built = built->Find(shape.name);
    ASSERT_NE(built, nullptr) << shape.name;
    byHand = &SceneObject::Create(shape.name, byHand);
    engine::RectTransform::Of(*byHand).SetShape(shape.anchorMin, shape.anchorMax, shape.pivot,
                                                shape.size, shape.position);
    EXPECT_EQ(built->GetTransform().LocalPosition(), byHand->GetTransform().LocalPosition())
        << shape.name;
    EXPECT_EQ(engine::RectTransform::Of(*built).Size(), engine::RectTransform::Of(*byHand).Size())
        << shape.name;
  }
}

TEST_F(DocumentTest, ABadDocumentFailsWithItsMessageAndLeavesNothing) {
  // Each case is one faulty document with the start of the message it must raise. Syntax counts
  // columns from 1 and points at the unexpected text: in the second line the "x" begins at column
  // 16. Order has two faults, a missing object and a text for a number, and the one that comes
  // first in the document is reported.
  struct Case {
    const char* name;
    std::string text;
    // Compared as a prefix, so a case such as Pair may stop before the part of the message that it
    // leaves open.
    std::string message;
  } cases[] = {
      {"Syntax", "{\"objects\": [\n  {\"name\": \"A\" \"x\"}]}",
       "Templates/Bad/Syntax: line 2, column 16: syntax error"},
      {"Type",
       R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
       "Templates/Bad/Type: A/B: unknown component type \"Nope\""},
      {"Path",
       R"({"objects": [{"name": "A", "components": [{"type": "Holder", "title": "A/Gone"}]}]})",
       "Templates/Bad/Path: A: Holder.title: no object at \"A/Gone\""},
      {"Field",
       R"({"objects": [{"name": "A", "components": [{"type": "Label", "colour": "#FFF"}]}]})",
       "Templates/Bad/Field: A: Label.colour: no such field"},
      {"Kind",
       R"({"objects": [{"name": "A", "components": [{"type": "Label", "fontSize": "big"}]}]})",
       "Templates/Bad/Kind: A: Label.fontSize: expected a number, found a text"},
      {"Order",
       R"({"objects": [{"name": "A", "components": [{"type": "Holder", "title": "A/Gone",
           "speed": "fast"}]}]})",
       "Templates/Bad/Order: A: Holder.title: no object at \"A/Gone\""},
      {"Template",
       R"({"objects": [{"name": "A", "components": [{"type": "Holder", "other": "Popups/Gone"}]}]})",
       "Templates/Bad/Template: A: Holder.other: no template at \"Templates/Popups/Gone\""},
      {"Handler",
       R"({"objects": [{"name": "A", "components": [{"type": "Button",
           "onClick": [{"target": "A", "type": "Holder", "call": "Close"}]}]}]})",
       "Templates/Bad/Handler: A: Button.onClick: [0]: no Holder on the object at \"A\""},
      {"Argument",
       R"({"objects": [{"name": "A", "components": [{"type": "Holder"}, {"type": "Button",
           "onClick": [{"target": "A", "type": "Holder", "call": "Close", "argument": 2}]}]}]})",
       "Templates/Bad/Argument: A: Button.onClick: [0]: Holder has no operation \"Close\" that "
       "takes a number"},
      {"Fraction",
       R"({"objects": [{"name": "A", "components": [{"type": "Holder"}, {"type": "Button",
           "onClick": [{"target": "A", "type": "Holder", "call": "Add", "argument": 2.5}]}]}]})",
       "Templates/Bad/Fraction: A: Button.onClick: [0]: expected a whole number, found a number"},
      {"Key",
       R"({"objects": [{"name": "A", "components": [{"type": "Holder", "labels": {"Third": null}}]}]})",
       "Templates/Bad/Key: A: Holder.labels: Third: \"Third\" is not one of the names of the "
       "enumeration"},
      {"Pair",
       R"({"objects": [{"name": "A", "components": [{"type": "Holder",
           "labels": [["First", null], ["Second", 3]]}]}]})",
       "Templates/Bad/Pair: A: Holder.labels: [1]: expected"},
      {"Two", R"({"objects": [{"name": "A"}, {"name": "B"}]})",
       "Templates/Bad/Two: a template has exactly one top object"},
      {"Shape", R"({"things": []})", "Templates/Bad/Shape: a document is an object with a list"},
  };
  // One parent serves all cases, so an object left behind by any of them would also show in the
  // count after the next.
  auto& parent = SceneObject::Create("Parent");
  // Read where they are used, then (under another folder) read and prepared on the workers.
  auto& documents = engine::Documents::Current();
  for (const std::string folder : {"Bad", "Ahead"}) {
    // Preparing on the workers needs the component types, so it starts only after this call. The
    // second folder gives the same texts new paths, which keeps documents loaded in the first
    // round from answering.
    if (folder == "Ahead") documents.TypesRegistered();
    // Each case is written and, in the second round, asked for ahead before the first one is
    // built.
    for (const Case& c : cases) {
      const std::string path = folder + "/" + c.name;
      Put("Templates/" + path + ".json", c.text);
      if (folder == "Ahead") documents.ReadAhead("Templates/" + path);
    }
    for (const Case& c : cases) {
      // Puts the current folder into the expected text: for "Ahead", "Templates/Bad/Type: A/B"
      // becomes "Templates/Ahead/Type: A/B". The Bad round gets its own text back.
      const std::string message =
          "Templates/" + folder + c.message.substr(std::string_view("Templates/Bad").size());
      try {
        Template<SceneObject>(folder + "/" + c.name).Instantiate(&parent);
        ADD_FAILURE() << c.name << " was built";
      } catch (const DocumentError& e) {
        EXPECT_EQ(std::string(e.what()).substr(0, message.size()), message) << e.what();
      }
      // The fault may lie deep in the tree, as in Type, where B is a child of A; whatever was made
      // by then must be gone as well.
      EXPECT_EQ(parent.ChildCount(), 0u) << c.name << " left objects behind";
    }
  }
  EXPECT_THROW(Template<SceneObject>("Nowhere").Instantiate(&parent), DocumentError);
}

TEST_F(DocumentTest, ADocumentReadAheadIsTheOneLoadedWithItsErrors) {
  auto& documents = engine::Documents::Current();
  Put("Templates/Bad/Syntax.json", "{\"objects\": [\n  {\"name\": \"A\" \"x\"}]}");
  // Turns the outcome of a load into a text, so that a success and each kind of fault can be
  // compared in the same way.
  const auto failure = [&](const std::string& path) {
    try {
      documents.Load(path);
    } catch (const DocumentError& e) {
      return std::string(e.what());
    }
    return std::string("loaded");
  };
  const std::string syntax = failure("Templates/Bad/Syntax");
  EXPECT_EQ(syntax, "Templates/Bad/Syntax: line 2, column 16: syntax error");
  // A large document is parsed as it is read: values, comments and strings cut at the edges of
  // its pieces are read whole, and a fault far into it is placed in its whole text.
  const auto large = [](const std::string& broken) {
    // The first line holds only the opening, so object i stands on line i + 2. Each object ends in
    // a line comment containing an opening of a block comment, which must not swallow the next
    // line, and the last object leaves a trailing comma.
    std::string text = "{\"objects\": [\n";
    for (int i = 0; i < 3000; ++i) {
      const std::string n = std::to_string(i);
      text += i == 2500 ? broken : "  {\"name\": \"Object " + n + "\", \"active\": true}";
      text += ", // the " + n + "th /* not closed here\n";
    }
    return text + "]}";
  };
  const std::string broken = "  {\"name\": \"Object 2500\" \"active\": true}";
  Put("Templates/Large.json", large("  {\"name\": \"Object 2500\", \"active\": false}"));
  Put("Templates/Bad/Large.json", large(broken));
  boost::json::parse_options options;
  // The document format accepts comments and trailing commas, so the reference parse of the same
  // text has to allow them too.
  options.allow_comments = options.allow_trailing_commas = true;
  const boost::json::value whole =
      boost::json::parse(large("  {\"name\": \"Object 2500\", \"active\": false}"), {}, options);
  EXPECT_EQ(*documents.Load("Templates/Large"), whole);
  EXPECT_EQ(failure("Templates/Bad/Large"), "Templates/Bad/Large: line 2502, column " +
                                                std::to_string(broken.find("\"active\"") + 1) +
                                                ": syntax error");
  Put("Templates/Bad/Shape.json", R"({"things": []})");
  // One good document, one of the wrong shape and one without a file: asking ahead must raise
  // nothing for any of them, as the faults belong to the load.
  for (const char* path : {"Templates/Popups/Holder", "Templates/Bad/Shape", "Templates/Gone"}) {
    documents.ReadAhead(path);
    documents.ReadAhead(path);  // once is enough
  }
  // Prepared on the workers from here on: what was read ahead already, as it is parsed.
  documents.TypesRegistered();
  // A document read ahead that fails fails at its load as a load would, and again after it.
  for (int load = 0; load < 2; ++load) {
    // The second round shows that handing over the fault once does not use it up.
    EXPECT_EQ(failure("Templates/Bad/Shape"),
              "Templates/Bad/Shape: a document is an object with a list \"objects\"");
    EXPECT_EQ(failure("Templates/Gone"), "Templates/Gone: no such document");
  }
  auto& parent = SceneObject::Create("Parent");
  // The good document was asked for before the types were declared registered, and it must still
  // be built with its references in place.
  SceneObject& popup = Template<SceneObject>("Popups/Holder").Instantiate(&parent);
  EXPECT_EQ(popup.GetComponent<Holder>()->title->Text(), "Hello");
  EXPECT_EQ(documents.Load("Templates/Popups/Holder"), documents.Load("Templates/Popups/Holder"));
}

// A large document read ahead is prepared in pieces on several threads; what is built from it,
// and the first fault in document order, are those of reading it whole on the main thread.
TEST_F(DocumentTest, ALargeDocumentReadAheadIsBuiltAndFailsAsOneReadWhole) {
  // Six groups of eight items of three objects. `faults` replaces the opening of a group or an
  // item (up to its children) or a whole caption.
  using Faults = std::map<std::string, std::string>;
  const auto scene = [](const Faults& faults) {
    // Looks up the replacement for one spot of the text and falls back to the normal wording.
    // Groups and items are replaced only up to their children, so their replacements have no
    // closing brace, while a caption's replacement is a complete object.
    const auto entry = [&](const std::string& path, const std::string& text) {
      auto it = faults.find(path);
      return it == faults.end() ? text : it->second;
    };
    // The root refers to objects in the first and the last groups, so its references can be found
    // only when the pieces prepared apart have been joined into one tree.
    std::string text = R"({"objects": [{"name": "Root", "components": [{"type": "Holder",
        "title": "Root/G4/I6/Caption", "buttons": ["Root/G0/I0/Press", "Root/G5/I7/Press"]}],
        "children": [)";
    // Six groups of eight items with two children each make 6 + 48 + 96 = 150 objects between the
    // root and the tail.
    for (int g = 0; g < 6; ++g) {
      const std::string group = "G" + std::to_string(g);
      text += entry(group, "{\"name\": \"" + group + "\"") + ", \"children\": [";
      for (int i = 0; i < 8; ++i) {
        const std::string item = group + "/I" + std::to_string(i);
        text += entry(item, "{\"name\": \"I" + std::to_string(i) + "\"") +
                ", \"rect\": {\"size\": [10, 10]}, \"children\": [" +
                entry(item + "/Caption",
                      R"({"name": "Caption", "components": [{"type": "Label", "text": ")" + item +
                          "\"}]}") +
                R"(, {"name": "Press", "components": [{"type": "Image"}, {"type": "Button"}]}]})" +
                (i < 7 ? "," : "");
      }
      text += std::string("]}") + (g < 5 ? "," : "");
    }
    return text + R"(]}, {"name": "Tail", "active": false}]})";
  };
  struct Case {
    const char* name;
    Faults faults;
    const char* message;  // the fault's, after the document's path; none when it builds
  };
  // Each failing case but the first has two faults, and the earlier one in the document must win
  // even if another piece meets its own sooner. In PieceFirst the caption in G1 comes before the
  // opening of G4. In LastPiece the item's "active" comes before the empty name of its child. An
  // unknown key names its object by index, as in children[1], the other faults by names.
  const Case cases[] = {
      {"Whole", {}, nullptr},
      {"PieceFirst",
       {{"G1/I2/Caption", R"({"name": "Caption", "colour": 1})"},
        {"G4", R"({"name": "G4", "speed": 1)"}},
       ": Root/G1/I2/children[0]: unknown key \"colour\""},
      {"GroupFirst",
       {{"G1", R"({"name": "G1", "speed": 1)"},
        {"G3/I0/Caption", R"({"name": "Caption", "components": [{"type": "Nope"}]})"}},
       ": Root/children[1]: unknown key \"speed\""},
      {"LastPiece",
       {{"G5/I7", R"({"name": "I7", "active": 3)"}, {"G5/I7/Caption", R"({"name": ""})"}},
       ": Root/G5/I7: \"active\""},
      {"FieldAtBuild",
       {{"G2/I3/Caption", R"({"name": "Caption", "components": [{"type": "Label", "bogus": 1}]})"},
        {"G2/I5/Caption", R"({"name": "Caption", "components": [{"type": "Label", "other": 1}]})"}},
       ": Root/G2/I3/Caption: Label.bogus: no such field"},
  };
  // Builds the document, writes what came out as text and destroys it again, so two ways of
  // reading can be compared with one string comparison. A fault passes through to the caller.
  const auto built = [](const std::string& path) -> std::string {
    std::vector<SceneObject*> tops = engine::Documents::Current().Instantiate(path, nullptr, false);
    // Every object's path, active flag and components, then what the references found.
    std::string shape;
    // The function calls itself for the children, which a lambda held by auto could not do by its
    // own name.
    std::function<void(const SceneObject&, const std::string&)> walk = [&](const SceneObject& o,
                                                                           const std::string& at) {
      // One line per object, with its path, "off" if it is inactive, and the number of its
      // components; a lost, doubled or moved child changes the text.
      shape += at + (o.ActiveSelf() ? " " : " off ") +
               std::to_string(o.GetComponents<engine::Component>().size()) + "\n";
      for (size_t i = 0; i < o.ChildCount(); ++i) {
        walk(o.Child(i), at + "/" + o.Child(i).Name());
      }
    };
    for (const SceneObject* top : tops) walk(*top, top->Name());
    const Holder& holder = *tops.front()->GetComponent<Holder>();
    // Follows two references to their targets: the title must read "G4/I6", and the last button's
    // parent must be I7.
    shape += holder.title->Text() + " " + holder.buttons.back()->Owner().Parent()->Name();
    // The tops are destroyed before the next build, so references by path cannot meet objects of
    // an earlier one.
    for (SceneObject* top : tops) engine::Destroy(*top);
    return shape;
  };
  auto& documents = engine::Documents::Current();
  documents.TypesRegistered();
  // The same text is stored twice and only the copy under Ahead is asked for early. The loop
  // finishes before the first build, so the work on the documents can overlap.
  for (const Case& c : cases) {
    Put("Scenes/Bad/" + std::string(c.name) + ".json", scene(c.faults));
    Put("Scenes/Ahead/" + std::string(c.name) + ".json", scene(c.faults));
    documents.ReadAhead("Scenes/Ahead/" + std::string(c.name));
  }
  for (const Case& c : cases) {
    for (const std::string folder : {"Bad", "Ahead"}) {
      const std::string path = "Scenes/" + folder + "/" + c.name;
      if (!c.message) {
        // The whole scene read where it is used is the reference for both folders.
        EXPECT_EQ(built(path), built("Scenes/Bad/Whole")) << path;
        continue;
      }
      try {
        built(path);
        ADD_FAILURE() << path << " was built";
      } catch (const DocumentError& e) {
        // The expected text is the document's path followed by the case's message; anything after
        // that is left open.
        EXPECT_EQ(std::string(e.what()).substr(0, path.size() + std::strlen(c.message)),
                  path + c.message)
            << e.what();
      }
    }
  }
}

// A document is read once for all its copies: what only a copy's place decides (a position is
// for objects outside the UI) is still decided per copy, and a fault is raised by every try.
TEST_F(DocumentTest, EachCopyOfAReadDocumentIsJudgedUnderItsOwnParent) {
  Put("Templates/Placed.json", R"({"objects": [{"name": "A", "position": [1, 2, 3]}]})");
  Put("Templates/Misplaced.json", R"({"objects": [{"name": "A", "position": "left"}]})");
  Put("Templates/Bad/Twice.json",
      R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  auto& plain = SceneObject::Create("Plain");
  auto& ui = SceneObject::Create("Ui");
  // Asking for the rectangle gives the object one, and that makes it part of the UI for the
  // children placed under it.
  engine::RectTransform::Of(ui);
  struct Case {
    const char* path;
    SceneObject* parent;
    std::string message;  // none when it is built
  } cases[] = {
      {"Placed", &plain, ""},
      {"Placed", &ui, "Templates/Placed: A: a UI object gives its position in its rect"},
      {"Placed", &plain, ""},
      {"Misplaced", &ui, "Templates/Misplaced: A: a UI object gives its position in its rect"},
      {"Misplaced", &plain, "Templates/Misplaced: A: \"position\": expected"},
      {"Bad/Twice", &plain, "Templates/Bad/Twice: A: unknown component type \"Nope\""},
      {"Bad/Twice", &plain, "Templates/Bad/Twice: A: unknown component type \"Nope\""},
  };
  // Placed succeeds, fails under the UI parent and succeeds again, so a refusal for one parent
  // must not stick to the document. Misplaced shows the order of the checks: under the UI parent
  // the position is refused before its value matters, and only under the plain one is "left" found
  // to be no position.
  for (const Case& c : cases) {
    // Copies built by earlier cases stay under their parent, so the count is compared with this
    // one and not with zero.
    const size_t before = c.parent->ChildCount();
    try {
      SceneObject& a = Template<SceneObject>(c.path).Instantiate(c.parent);
      EXPECT_EQ(c.message, "") << c.path << " under " << c.parent->Name() << " was built";
      EXPECT_EQ(a.GetTransform().LocalPosition(), (engine::Vec3{1, 2, 3}));
    } catch (const DocumentError& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << e.what();
      // An empty expected message matches any text in the comparison above, so a case meant to
      // succeed needs this check to fail when it throws.
      EXPECT_FALSE(c.message.empty()) << e.what();
      EXPECT_EQ(c.parent->ChildCount(), before) << c.path << " left objects behind";
    }
  }
}

// A field that names an object by path gets the one a walk by names comes to: the first child of
// each name, the next top of the same name when the first has no such path, and a name with a
// "/" in it walked as two names.
TEST_F(DocumentTest, APathNamesTheObjectAWalkByNamesFinds) {
  // In the same order as the holder's "named" list in the document and as the expected texts.
  const char* paths[] = {"A", "A/B", "A/B/C", "A/B/D", "E/F"};
  Put("Scenes/Namesakes.json", R"({"objects": [
    {"name": "A", "components": [{"type": "Label", "text": "first A"},
                                 {"type": "Holder", "named": ["A", "A/B", "A/B/C", "A/B/D",
                                                              "E/F"]}],
     "children": [
       {"name": "B", "components": [{"type": "Label", "text": "first A's first B"}]},
       {"name": "B/C", "components": [{"type": "Label", "text": "named with a slash"}]},
       {"name": "B", "children": [
         {"name": "C", "components": [{"type": "Label", "text": "second B's C"}]}]}]},
    {"name": "A", "children": [
      {"name": "B", "children": [
        {"name": "C", "components": [{"type": "Label", "text": "second A's C"}]},
        {"name": "D", "components": [{"type": "Label", "text": "second A's D"}]}]}]},
    {"name": "E/F", "components": [{"type": "Label", "text": "a top with a slash"}]},
    {"name": "E", "children": [
      {"name": "F", "components": [{"type": "Label", "text": "E's F"}]}]}]})");
  engine::Documents::Current().Instantiate("Scenes/Namesakes", nullptr, false);
  // Two tops are called A; the lookup gives the first, which carries the holder.
  const Holder& holder = *engine_.FindByPath("A")->GetComponent<Holder>();
  // For A/B/C the walk takes the first A and its first B, which has no C. It does not turn to the
  // second B or to the child named "B/C", but starts again at the next top A and finds C there.
  // E/F is walked as E and then F, so the top whose name contains the slash is passed over.
  const char* expected[] = {"first A", "first A's first B", "second A's C", "second A's D",
                            "E's F"};
  ASSERT_EQ(holder.named.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(holder.named[i]->GetComponent<engine::Label>()->Text(), expected[i]) << paths[i];
  }
}

// The values that read the same in every copy are read once, where the document is prepared:
// each copy still gets them all, as its own, whether the document was read where it is used or
// ahead on the workers.
TEST_F(DocumentTest, EachCopyGetsItsOwnValuesReadOnceForAll) {
  // The described members become fields under their own names; "say" is added by hand, since it
  // stands for a call and not for a member.
  engine::RegisterComponent<Plain>(engine::ComponentRegistry::Global(), "Plain")
      .DescribedFields()
      .Field("say", &Plain::Say);
  const std::string text = R"({"objects": [{"name": "P", "components": [{"type": "Plain",
    "flag": true, "count": -3, "speed": 1.5, "slot": "Second", "text": "hi", "size": [4, 5],
    "at": [1, 2], "tint": "#FF000080", "shade": [0, 1, 0], "ramp": [[0, "#000000"], [1, "#FFFFFF"]],
    "tints": ["#0000FF", [1, 1, 1, 0]], "say": "hello"}]}]})";
  // The same text under two paths, so that one document is read where it is used and the other
  // ahead.
  Put("Templates/Plain/Here.json", text);
  Put("Templates/Plain/Ahead.json", text);
  auto& documents = engine::Documents::Current();
  documents.TypesRegistered();
  documents.ReadAhead("Templates/Plain/Ahead");
  for (const char* path : {"Plain/Here", "Plain/Ahead"}) {
    Plain& first = Template<Plain>(path).Instantiate(nullptr);
    // The first copy is changed before the second is made; values shared between the copies, or
    // written back to the prepared document, would show up in the checks below.
    first.tints.clear();
    first.text += " there";
    Plain& copy = Template<Plain>(path).Instantiate(nullptr);
    EXPECT_TRUE(copy.flag) << path;
    EXPECT_EQ(copy.count, -3);
    EXPECT_EQ(copy.speed, 1.5f);
    EXPECT_EQ(copy.slot, Slot::Second);
    EXPECT_EQ(copy.text, "hi") << "a copy's own value, not the one another copy changed";
    EXPECT_EQ(copy.size, (engine::Vec2{4, 5}));
    // Two numbers are enough for a position with three parts; the last becomes 0.
    EXPECT_EQ(copy.at, (engine::Vec3{1, 2, 0}));
    // The last two hexadecimal digits are the opacity: 80 is 128 of 255. A colour without that
    // part, such as shade, is fully opaque.
    EXPECT_EQ(copy.tint, (engine::Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(copy.shade, (engine::Color{0, 1, 0, 1}));
    // Halfway between black at 0 and white at 1 each colour part is 0.5.
    EXPECT_EQ(copy.ramp.Evaluate(0.5f), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(copy.tints, (std::vector<engine::Color>{{0, 0, 1, 1}, {1, 1, 1, 0}}));
    EXPECT_EQ(copy.said, "hello!") << "a setter is given the value too";
  }
}

// A spare copy waits unwoken and unseen; taken, it is where a fresh copy lands, wakes as one
// wakes, and a copy that no longer fits its parent is never taken.
TEST_F(DocumentTest, ASpareCopyIsTakenAsAFreshCopyAndOnlyWhileItFits) {
  engine::RegisterComponent<Waking>(engine::ComponentRegistry::Global(), "Waking");
  Put("Templates/Woken.json", R"({"objects": [{
    "name": "Top", "rect": {"anchorMin": [0.2, 0.1], "anchorMax": [0.9, 0.6], "pivot": [0.3, 0.7],
                            "size": [-7.5, 3.25], "position": [11.5, -4.75]},
    "components": [{"type": "Waking"}, {"type": "Waking"}],
    "children": [{"name": "A", "components": [{"type": "Waking"}],
                  "children": [{"name": "A1", "components": [{"type": "Waking"}]}]},
                 {"name": "Off", "active": false, "components": [{"type": "Waking"}]},
                 {"name": "B", "components": [{"type": "Waking"}]}]}]})");
  Put("Scenes/Empty.json", R"({"objects": []})");
  engine::Documents::RegisterScene(engine_.Scenes(), "Empty");
  const Template<SceneObject> woken("Woken");
  auto& layer = SceneObject::Create("Layer");
  // Uneven sizes and a pivot off the centre make a wrong parent size or origin visible in the
  // rectangles compared later.
  engine::RectTransform::Of(layer).SetShape({0, 0}, {0, 0}, {0.4f, 0.5f}, {333, 517}, {50, 60});
  SceneObject& fresh = woken.Instantiate(&layer);
  // Copied, because the shared list is cleared before the spare copy is made. It holds the waking
  // order of a fresh copy, which the taken one must repeat exactly.
  const std::vector<std::string> freshSteps = testsupport::Steps();
  // The tree with only the fresh copy in it. The same text after Make shows that a waiting copy
  // does not appear in the tree.
  const std::string dump = engine::TreeDump::Of(engine_);

  engine::SpareCopy<SceneObject> spare;
  testsupport::Steps().clear();
  ASSERT_TRUE(spare.Make(woken, &layer));
  EXPECT_FALSE(spare.Make(woken, &layer)) << "one copy at a time";
  EXPECT_TRUE(testsupport::Steps().empty()) << "nothing wakes while the copy waits";
  EXPECT_EQ(engine::TreeDump::Of(engine_), dump);
  EXPECT_EQ(layer.ChildCount(), 1u);
  SceneObject& taken = spare.Take(woken, &layer);
  EXPECT_FALSE(spare.Waiting());
  EXPECT_EQ(testsupport::Steps(), freshSteps);
  EXPECT_EQ(taken.Parent(), &layer);
  // The fresh copy is child 0, so the taken one joins at the end, as a newly built copy would.
  EXPECT_EQ(taken.SiblingIndex(), 1u);
  EXPECT_EQ(taken.GetTransform().LocalPosition(), fresh.GetTransform().LocalPosition());
  // The empty path stands for the copy itself. World rectangles are compared, so an error in a
  // parent's placement shows in its children too.
  for (const char* path : {"", "A", "A/A1", "B"}) {
    EXPECT_EQ(engine::RectTransform::Of(*taken.Find(path)).WorldRect(),
              engine::RectTransform::Of(*fresh.Find(path)).WorldRect())
        << path;
  }

  // A copy made before its parent was reshaped is dropped for a fresh one.
  ASSERT_TRUE(spare.Make(woken, &layer));
  // The top is stretched from 0.2 to 0.9 of its parent with a size of -7.5, so its width drops
  // from 0.7 * 333 - 7.5 = 225.6 to 0.7 * 320 - 7.5 = 216.5, and the waiting copy no longer fits.
  engine::RectTransform::Of(layer).SetSizeDelta({320, 517});
  SceneObject& reshaped = spare.Take(woken, &layer);
  EXPECT_EQ(engine::RectTransform::Of(reshaped).WorldRect(),
            engine::RectTransform::Of(woken.Instantiate(&layer)).WorldRect());
  EXPECT_EQ(engine::TreeDump::Of(engine_).find("Spare"), std::string::npos);

  // A copy made for a parent that outlives scenes outlives them too; one for a parent that goes
  // with the scene goes with it.
  layer.MarkSurvivesSceneChange();
  ASSERT_TRUE(spare.Make(woken, &layer));
  engine_.Scenes().Load("Empty");
  EXPECT_TRUE(spare.Waiting());
  EXPECT_EQ(spare.Take(woken, &layer).Parent(), &layer);
  // Unlike the layer, this parent is not marked to survive, so the next scene change removes it
  // and the copy made for it.
  auto& passing = SceneObject::Create("Passing");
  engine::RectTransform::Of(passing).SetSizeDelta({333, 517});
  ASSERT_TRUE(spare.Make(woken, &passing));
  engine_.Scenes().Load("Empty");
  EXPECT_FALSE(spare.Waiting());

  // A template that fails builds no copy, and taking one raises what a fresh build raises.
  Put("Templates/Broken.json", R"({"objects": [{"name": "X", "components": [{"type": "Nil"}]}]})");
  const Template<SceneObject> broken("Broken");
  std::string fault;
  // The message of an ordinary build is kept as the measure for the one that Take raises.
  try {
    broken.Instantiate(&layer);
  } catch (const DocumentError& e) {
    fault = e.what();
  }
  // Without a message here, the comparison below would have nothing real to compare with.
  ASSERT_FALSE(fault.empty());
  // Make reports the fault by its result and throws nothing, so preparing a copy early cannot
  // disturb the caller; the fault is raised when the copy is wanted.
  EXPECT_FALSE(spare.Make(broken, &layer));
  try {
    spare.Take(broken, &layer);
    ADD_FAILURE() << "a broken template was built";
  } catch (const DocumentError& e) {
    EXPECT_EQ(e.what(), fault);
  }
  // The five are the first fresh copy, the one taken, the one taken after the reshaping, the fresh
  // one it was compared with, and the one taken after the scene change.
  EXPECT_EQ(layer.ChildCount(), 5u) << "the broken template left nothing";
}

TEST_F(DocumentTest, DescribedMembersAreFieldsUnderTheirOwnNames) {
  auto& registry = engine::ComponentRegistry::Global();
  engine::RegisterComponent<Badge>(registry, "Badge")
      .DescribedFields()
      .Field("size", &Badge::SetScale);
  // Inherit refers to the registration named "Badge", so its added "size" field comes along with
  // the described ones, and DescribedFields then adds metal.
  engine::RegisterComponent<GoldBadge>(registry, "GoldBadge").Inherit("Badge").DescribedFields();
  Put("Templates/Badges/Gold.json", R"({"objects": [{"name": "Badge",
    "components": [{"type": "GoldBadge", "caption": "Badge/Caption", "count": 3, "size": 4,
                    "metal": "gold"}],
    "children": [{"name": "Caption", "components": [{"type": "Label", "text": "Hi"}]}]}]})");
  GoldBadge& badge = Template<GoldBadge>("Badges/Gold").Instantiate(nullptr);
  // The path begins at the top object, which is itself named Badge, and the field takes the label
  // found on the object at its end.
  EXPECT_EQ(badge.caption.Get(), badge.Owner().Find("Caption")->GetComponent<engine::Label>());
  EXPECT_EQ(badge.count, 3);
  EXPECT_EQ(badge.scale, 8) << "the explicit field beside the described ones";
  EXPECT_EQ(badge.metal, "gold");

  // shown is a public member of the base class but is not described there, so it must be refused
  // like an unknown word. The message names the type written in the document, GoldBadge.
  Put("Templates/Badges/Shown.json",
      R"({"objects": [{"name": "A", "components": [{"type": "GoldBadge", "shown": 1}]}]})");
  const std::string message = "Templates/Badges/Shown: A: GoldBadge.shown: no such field";
  try {
    Template<SceneObject>("Badges/Shown").Instantiate(nullptr);
    ADD_FAILURE() << "a member that is not described was set";
  } catch (const DocumentError& e) {
    EXPECT_EQ(std::string(e.what()).substr(0, message.size()), message) << e.what();
  }
}

TEST_F(DocumentTest, AScenePlaysFromItsDocumentAndABrokenOneIsLogged) {
  // A scene may have several top objects, where a template is held to exactly one.
  Put("Scenes/Main.json", R"({"objects": [{"name": "Root", "children": [{"name": "Child"}]},
                                          {"name": "Second"}]})");
  engine::Documents::RegisterScene(engine_.Scenes(), "Main");
  // No file exists for this scene. Registering it is still accepted, and the fault comes up only
  // when the scene is loaded.
  engine::Documents::RegisterScene(engine_.Scenes(), "Broken");
  engine_.Scenes().Load("Main");
  ASSERT_NE(engine_.FindByPath("Root/Child"), nullptr);
  EXPECT_NE(engine_.FindByPath("Second"), nullptr);
  engine_.Scenes().Load("Broken");
  // The previous scene is gone although the new one could not be built. The fault ends in the log
  // and does not reach the caller, unlike that of a template.
  EXPECT_EQ(engine_.Roots().size(), 0u);
  EXPECT_TRUE(log_.Has("Building the scene Broken failed: Scenes/Broken: no such document"));
}

// The program starts reading its main scene before it has an engine: the engine on the real files
// and that root takes what was read, faults included; an engine on another root reads its own.
TEST(DocumentAtStartTest, TheEngineOnTheRootReadAtStartTakesItAndAnotherReadsItsOwn) {
  // Two roots with a Start scene each, told apart by the name of its object. Only the first has a
  // Broken document, and neither has Gone.
  testsupport::TempDir first("vantora-start"), second("vantora-start");
  engine::FileSystem& files = engine::FileSystem::Real();
  for (const auto* dir : {&first, &second}) {
    files.CreateDirs(dir->File("Scenes"));
    files.CreateDirs(dir->File("data"));
  }
  files.WriteFileAtomically(first.File("Scenes/Start.json"), R"({"objects": [{"name": "First"}]})");
  files.WriteFileAtomically(first.File("Scenes/Broken.json"),
                            "{\"objects\": [\n  {\"name\": \"A\" \"x\"}]}");
  files.WriteFileAtomically(second.File("Scenes/Start.json"),
                            R"({"objects": [{"name": "Second"}]})");
  for (const char* path : {"Scenes/Start", "Scenes/Broken", "Scenes/Gone"}) {
    // No engine exists yet, so the root is passed in; it decides later which engine may take the
    // result.
    engine::Documents::ReadAheadAtStart(first.Path(), path);
  }
  const auto failure = [](const std::string& path) {
    try {
      engine::Documents::Current().Instantiate(path, nullptr, false);
    } catch (const DocumentError& e) {
      return std::string(e.what());
    }
    return std::string("built");
  };
  // The engine on the other root comes first: it must neither receive what was read for the first
  // root nor use it up for the engine that follows.
  for (const auto* dir : {&second, &first}) {
    engine::EngineOptions options;
    options.virtualTime = true;
    options.dataDir = dir->File("data");
    options.resourceRoot = dir->Path();
    // The engine lives for one round of the loop, and Documents::Current is asked again in each
    // round to reach the documents of the one now running.
    engine::Engine engine(options);
    auto& documents = engine::Documents::Current();
    documents.TypesRegistered();
    for (const char* path : {"Scenes/Start", "Scenes/Broken", "Scenes/Gone"}) {
      // Asks again for what may already have been read at the start; for the matching root this
      // must still lead to the same results and faults.
      documents.ReadAhead(path);
    }
    const bool own = dir == &first;
    EXPECT_EQ(documents.Instantiate("Scenes/Start", nullptr, false).at(0)->Name(),
              own ? "First" : "Second");
    // The second root has no such file, so a syntax error there would mean that the first root's
    // document had been handed to the wrong engine.
    EXPECT_EQ(failure("Scenes/Broken"), own ? "Scenes/Broken: line 2, column 16: syntax error"
                                            : "Scenes/Broken: no such document");
    EXPECT_EQ(failure("Scenes/Gone"), "Scenes/Gone: no such document");
  }
}

}  // namespace
}  // namespace enginetest
