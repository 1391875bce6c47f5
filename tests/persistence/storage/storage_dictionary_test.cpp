/*
 * Pins down how StorageDictionary reads and writes typed values in a tree of maps, lists and
 * scalars. The dictionary is a view on a shared map: child views and stored views point at the
 * same nodes, while collections come back as copies. Writers turn models, enums and date-times
 * into plain kinds; readers check the kind exactly and report the path of a mismatch. Tests often
 * look at the map behind the view, since it shows whether a read created an entry, a write
 * replaced a node or a failed write left things alone. Small model and currency types stand at
 * both ends of these conversions.
 */
#include "persistence/storage/storage_dictionary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace fernwake::persistence {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;
using ::testing::ElementsAre;
using ::testing::ThrowsMessage;
using ::testing::HasSubstr;

// A model as the game's records are: built from a view, writes itself into a new one.
struct Animal : IStorable {
  std::string name;
  int32_t age = 0;
  Animal() = default;
  Animal(std::string n, int32_t a) : name(std::move(n)), age(a) {}
  // Both reads have defaults, so a newly created empty map gives an animal with an empty name and
  // age 0. Several tests below rely on this.
  explicit Animal(StorageDictionary d) : name(d.Get("Name", "")), age(d.Get<int32_t>("Age", 0)) {}
  StorageDictionary Serialize() const override {
    // Each call fills a new map, so serializing twice yields equal but separate nodes.
    StorageDictionary d;
    d.Set("Name", name);
    d.Set("Age", age);
    return d;
  }
};

enum class Mood { Calm = 0, Happy = 1 };

// Stand-ins for the economy's value types, as far as the storage reads them.
struct TestCurrency {
  std::string Name;
  int64_t Value = 0;
  static TestCurrency Invalid() { return {"Invalid", 0}; }
  TestCurrency() = default;
  TestCurrency(std::string n, int64_t v) : Name(std::move(n)), Value(v) {}
  // An empty map gives the same name and value as Invalid().
  explicit TestCurrency(StorageDictionary d) : Name(d.Get("Name", "Invalid")), Value(d.Get<int64_t>("Value", 0)) {}
};
struct TestCurrencies {
  OrderedMap<std::string, int64_t> amounts;
  TestCurrencies() = default;
  explicit TestCurrencies(StorageDictionary d) {
    for (const auto& [k, v] : *d.InternalDictionary()) {
      // If gives null when the entry is of another kind, so such entries are skipped and not
      // converted.
      const int64_t* amount = v.If<int64_t>();
      if (amount) amounts.insert_or_assign(k, *amount);
    }
  }
};

// Returns the message so that tests can compare the exact wording. Only StorageError is caught; an
// exception of another type passes through and fails the test.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const StorageError& e) {
    return e.what();
  }
  return "<no error>";
}

TEST(StorageDictionary, ReadsNeverConvertBetweenKinds) {
  StorageDictionary d;
  d.Set("long", int64_t{5});
  d.Set("double", 1.5);
  d.InternalDictionary()->insert_or_assign("null", SaveValue());

  // The stored 5 would fit an int, yet the read throws: the kind decides, not the value. A default
  // stands in for a missing key, never for an entry of the wrong kind, and a stored null counts as
  // a wrong kind.
  EXPECT_EQ(ErrorOf([&] { d.Get<int32_t>("long", 0); }), "Found long at _storage[long]. Expecting int");
  EXPECT_EQ(ErrorOf([&] { d.Get<float>("double", 0); }), "Found double at _storage[double]. Expecting float");
  EXPECT_EQ(ErrorOf([&] { d.Get<std::string>("null", ""); }), "Found null at _storage[null]. Expecting string");
  EXPECT_EQ(ErrorOf([&] { d.GetEnum("long", Mood::Calm); }), "Found long at _storage[long]. Expecting int");
  EXPECT_EQ(ErrorOf([&] { d.GetStorageDict("long"); }), "Found long at _storage[long]. Expecting map");
  EXPECT_EQ(d.Get<int64_t>("long", 0), 5);
  EXPECT_EQ(d.Get("missing", "fallback"), "fallback");
  EXPECT_FALSE(d.Contains("missing"));
}

TEST(StorageDictionary, CreatingReadersStoreAnEmptyEntryAndPlainReadersDoNot) {
  StorageDictionary d;
  // Readers of collections and child maps put an empty entry under a missing key, so reading alone
  // changes the tree and what the next save contains.
  EXPECT_TRUE(d.GetList<std::string>("list").empty());
  EXPECT_TRUE(d.GetHashSet<int32_t>("set").empty());
  EXPECT_TRUE(d.GetDictionary<int64_t>("map").empty());
  EXPECT_TRUE(d.GetDateTimeDictionary("dates").empty());
  EXPECT_TRUE(d.GetEnums<Mood>("moods").empty());
  EXPECT_TRUE(d.GetModels("models", [](StorageDictionary v) { return Animal(v); }).empty());
  d.GetStorageDict("child");
  for (const char* key : {"list", "set", "map", "dates", "moods", "models", "child"}) EXPECT_TRUE(d.Contains(key)) << key;
  EXPECT_EQ(d.InternalDictionary()->at("list").Kind(), SaveKind::List);
  EXPECT_EQ(d.InternalDictionary()->at("map").Kind(), SaveKind::Map);

  // These readers return a default or an empty result and leave the key absent. The date-time list
  // belongs here, although the other list readers above create theirs.
  d.Get<int32_t>("a", 0);
  d.GetEnum("b", Mood::Calm);
  d.GetNullableEnum<Mood>("c");
  d.GetDateTime("e", DateTime());
  d.GetDateTimeList("f");
  d.GetModel<Animal>("g", [](StorageDictionary v) { return Animal(v); });
  for (const char* key : {"a", "b", "c", "e", "f", "g"}) EXPECT_FALSE(d.Contains(key)) << key;
}

TEST(StorageDictionary, ElementErrorsNamePositionAndNothingChangesOnAFailedWrite) {
  StorageDictionary d;
  auto list = std::make_shared<SaveList>();
  // The int sits at index 2 after two good strings, so the error must name [2]. Read as
  // date-times, the same list already fails at index 0.
  list->items = {SaveValue("a"), SaveValue("b"), SaveValue(int32_t{3})};
  d.InternalDictionary()->insert_or_assign("l", SaveValue(list));
  EXPECT_EQ(ErrorOf([&] { d.GetList<std::string>("l"); }), "Found int at _storage[l][2]. Expecting string");
  EXPECT_EQ(ErrorOf([&] { d.GetDateTimeList("l"); }), "Found string at _storage[l][0]. Expecting long");

  auto map = std::make_shared<SaveMap>();
  map->insert_or_assign("x", SaveValue(1.0f));
  d.InternalDictionary()->insert_or_assign("m", SaveValue(map));
  // Unlike a list, a map reports its own key and not that of the bad entry "x".
  EXPECT_EQ(ErrorOf([&] { d.GetDictionary<double>("m"); }), "Found float at _storage[m]. Expecting double");

  d.Set("names", std::vector<std::string>{"kept"});
  std::vector<std::optional<std::string>> withHole{"a", std::nullopt};
  // The hole comes after a good element, so the writer must reject the whole list before it
  // replaces the entry; "kept" surviving shows that no partial list was stored.
  EXPECT_EQ(ErrorOf([&] { d.Set("names", withHole); }), "'null' cannot be stored for key 'names'.");
  EXPECT_THAT(d.GetList<std::string>("names"), ElementsAre("kept"));
  EXPECT_EQ(ErrorOf([&] { d.Set("s", std::optional<std::string>()); }), "'null' cannot be stored for key 's'.");
  // The cast gives the null a type, so that the overload for storable pointers is chosen.
  EXPECT_EQ(ErrorOf([&] { d.Set("s", static_cast<const Animal*>(nullptr)); }), "'null' cannot be stored for key 's'.");
  EXPECT_FALSE(d.Contains("s"));
}

TEST(StorageDictionary, CollectionsRoundTripAndAreCopies) {
  StorageDictionary d;
  OrderedSet<std::string> set;
  // Inserted out of alphabetical order, to show that a set is stored in insertion order and can be
  // read back as a list.
  for (const char* s : {"z", "a", "m"}) set.insert(s);
  d.Set("set", set);
  EXPECT_THAT(d.GetList<std::string>("set"), ElementsAre("z", "a", "m"));

  d.Set("dupes", std::vector<int32_t>{3, 1, 3, 2, 1});
  auto unique = d.GetHashSet<int32_t>("dupes");
  // The first occurrence of a value keeps its place: 3, 1, 3, 2, 1 becomes 3, 1, 2.
  EXPECT_EQ(std::vector<int32_t>(unique.begin(), unique.end()), (std::vector<int32_t>{3, 1, 2}));

  OrderedMap<std::string, int64_t> amounts;
  // "b" goes in before "a", so finding "b" first afterwards shows that keys are not sorted.
  amounts["b"] = 2;
  amounts["a"] = 1;
  d.Set("amounts", amounts);
  auto back = d.GetDictionary<int64_t>("amounts");
  EXPECT_EQ(back.begin()->first, "b");
  back["c"] = 3;  // a copy: the tree is unchanged
  EXPECT_EQ(d.GetDictionary<int64_t>("amounts").size(), 2u);

  // The 7 has no enumerator. It must come back unchanged, so a number this enum does not name
  // survives a load and a save.
  d.SetEnums("moods", std::vector<Mood>{Mood::Happy, static_cast<Mood>(7)});
  EXPECT_THAT(d.GetEnums<Mood>("moods"), ElementsAre(Mood::Happy, static_cast<Mood>(7)));
  EXPECT_EQ(d.InternalDictionary()->at("moods").AsList()->items[0].Kind(), SaveKind::Int);
}

TEST(StorageDictionary, EnumsAreIntsAndKeepUnnamedNumbers) {
  StorageDictionary d;
  d.Set("m", Mood::Happy);
  EXPECT_EQ(d.InternalDictionary()->at("m").Kind(), SaveKind::Int);
  d.Set("n", int32_t{42});
  // Any stored int is cast to the enum without a range check or a fall back to the default, so
  // callers must cope with unnamed values.
  EXPECT_EQ(d.GetEnum("n", Mood::Calm), static_cast<Mood>(42));
  EXPECT_EQ(d.GetNullableEnum<Mood>("m"), Mood::Happy);
  // An empty optional removes the key instead of storing a null, which the int reader would
  // reject.
  d.SetOrRemoveEnum("m", std::optional<Mood>());
  EXPECT_FALSE(d.Contains("m"));
}

TEST(StorageDictionary, DateTimesKeepKindAndInstant) {
  StorageDictionary d;
  const DateTime utc(638000000000000000, DateTimeKind::Utc);
  d.Set("utc", utc);
  // A date-time is kept as one long that carries the kind along with the ticks, so both must be
  // checked after reading.
  EXPECT_EQ(d.InternalDictionary()->at("utc").Kind(), SaveKind::Long);
  EXPECT_EQ(d.GetDateTime("utc", DateTime()).Ticks(), utc.Ticks());
  EXPECT_EQ(d.GetDateTime("utc", DateTime()).Kind(), DateTimeKind::Utc);

  const DateTime local = utc.ToLocalTime();
  d.Set("local", local);
  DateTime back = d.GetDateTime("local", DateTime());
  EXPECT_EQ(back.Kind(), DateTimeKind::Local);
  // Comparing in universal time keeps the check independent of the time zone of the machine that
  // runs it.
  EXPECT_EQ(back.ToUniversalTime().Ticks(), utc.Ticks());

  d.Set("list", std::vector<DateTime>{utc, DateTime(5)});
  auto list = d.GetDateTimeList("list");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].Ticks(), 5);

  // Removing a key that was never stored is allowed.
  d.SetOrRemove("opt", std::optional<DateTime>());
  EXPECT_FALSE(d.GetDateTime("opt", std::optional<DateTime>()).has_value());

  // A long that is no date-time fails like a wrong kind rather than producing a bogus date.
  d.Set("bad", int64_t{DateTime::MaxTicks + 1});
  // MaxTicks + 1 is the first tick count out of range. Only the path is matched, as the rest of
  // the wording is not fixed here.
  EXPECT_THAT(ErrorOf([&] { d.GetDateTime("bad", DateTime()); }), HasSubstr("at _storage[bad]"));
}

TEST(StorageDictionary, NestedViewsShareTheirMap) {
  StorageDictionary root;
  // The first call creates the child and the second finds it, so both views write to one map.
  StorageDictionary a = root.GetStorageDict("child");
  StorageDictionary b = root.GetStorageDict("child");
  a.Set("x", int32_t{1});
  EXPECT_EQ(b.Get<int32_t>("x", 0), 1);
  EXPECT_EQ(a.InternalDictionary(), b.InternalDictionary());

  StorageDictionary later;
  // Storing a view stores its map, not a snapshot: the value written to it afterwards is visible
  // through root.
  root.Set("later", later);
  later.Set("y", true);
  EXPECT_TRUE(root.GetStorageDict("later").Get("y", false));

  std::optional<StorageDictionary> found;
  EXPECT_FALSE(root.TryGetStorageDict("none", found));
  EXPECT_FALSE(found.has_value());
  EXPECT_TRUE(root.TryGetStorageDict("child", found));
  EXPECT_EQ(found->InternalDictionary(), a.InternalDictionary());
}

// Writing a key again replaces what it held unless it is the very node it holds already, which
// models hand back on every save: any other node, of the same kind or not, replaces it.
TEST(StorageDictionary, WritingAKeyAgainReplacesAnyButTheSameNode) {
  StorageDictionary root;
  StorageDictionary child;
  child.Set("A", 1);
  root.Set("Child", child);
  // The view child also holds this map, so the address stays valid for comparison even when root
  // drops the node.
  const SaveMap* held = root.InternalDictionary()->at("Child").AsMap();
  root.Set("Child", child);
  EXPECT_EQ(root.InternalDictionary()->at("Child").AsMap(), held) << "the same node stays";
  EXPECT_EQ(root.InternalDictionary()->size(), 1u);

  StorageDictionary equal;
  equal.Set("A", 1);
  root.Set("Child", equal);
  EXPECT_EQ(root.InternalDictionary()->at("Child").AsMap(), equal.InternalDictionary().get())
      << "an equal node is still another node";

  root.Set("Child", std::vector<int32_t>{1});
  ASSERT_NE(root.InternalDictionary()->at("Child").AsList(), nullptr);
  const SaveList* list = root.InternalDictionary()->at("Child").AsList();
  root.Set("Child", std::vector<int32_t>{1});
  EXPECT_NE(root.InternalDictionary()->at("Child").AsList(), list) << "a new list replaces the old one";
  // The kind under a key may change freely, here from list to int and then back to a map.
  root.Set("Child", 7);
  EXPECT_EQ(root.Get<int32_t>("Child", 0), 7);
  // Root let go of this map several writes ago, but child kept it alive, so the same node returns.
  root.Set("Child", child);
  EXPECT_EQ(root.InternalDictionary()->at("Child").AsMap(), child.InternalDictionary().get());
}

TEST(StorageDictionary, ModelReadersAndWriters) {
  StorageDictionary d;
  int calls = 0;
  // For a missing key this overload creates an empty map and hands it to the factory. The default
  // is not used, which is why the age is 0 and not 9.
  Animal fresh = d.Get("one", Animal("unused", 9), [&](StorageDictionary v) {
    ++calls;
    EXPECT_TRUE(v.InternalDictionary()->empty());
    return Animal(v);
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(fresh.age, 0);
  EXPECT_TRUE(d.Contains("one"));

  // Here a missing key does use the default, and nothing is created.
  Animal fallback = d.GetModel<Animal>("two", [](StorageDictionary v) { return Animal(v); },
                                       [] { return Animal("default", 2); });
  EXPECT_EQ(fallback.name, "default");
  EXPECT_FALSE(d.Contains("two"));

  d.Set("zoo", std::vector<Animal>{{"Ada", 3}, {"Bo", 4}});
  auto zoo = d.GetModels("zoo", [](StorageDictionary v) { return Animal(v); });
  ASSERT_EQ(zoo.size(), 2u);
  EXPECT_EQ(zoo[1].name, "Bo");

  std::vector<std::shared_ptr<Animal>> holes{std::make_shared<Animal>("Cy", 1), nullptr};
  // This writer keeps a null as an element, so positions survive: two go in and two come back, the
  // second null. The plain Set rejects the same list further down.
  d.SetWithNulls("holes", holes);
  auto back = d.GetModelsWithNulls("holes", [](StorageDictionary v) { return std::make_shared<Animal>(v); });
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0]->name, "Cy");
  EXPECT_EQ(back[1], nullptr);
  auto dropped = d.GetModelsWithoutNulls("zoo", [](StorageDictionary v) {
    Animal a(v);
    // Ada, aged 3, becomes null in the factory and is dropped, so one of the two stored animals
    // remains. The filter works on what the factory returns, not on nulls in storage.
    return a.age == 3 ? nullptr : std::make_shared<Animal>(a);
  });
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0]->name, "Bo");
  // Unlike GetModels, this reader neither creates a missing list nor returns an empty one.
  EXPECT_THROW(d.GetModelsWithNulls("absent", [](StorageDictionary v) { return std::make_shared<Animal>(v); }),
               std::out_of_range);
  EXPECT_EQ(ErrorOf([&] { d.Set("bad", holes); }), "'null' cannot be stored for key 'bad'.");

  OrderedMap<std::string, std::shared_ptr<Animal>> byName;
  // A null model keeps its key, so a reader can tell "x" with no model from a name that was never
  // stored.
  byName["x"] = nullptr;
  byName["y"] = std::make_shared<Animal>("Yu", 8);
  d.SetWithNulls("byName", byName);
  auto named = d.GetDictionaryModelsWithNulls("byName", [](StorageDictionary v) { return std::make_shared<Animal>(v); });
  EXPECT_EQ(named.at("x"), nullptr);
  EXPECT_EQ(named.at("y")->age, 8);
}

TEST(StorageDictionary, ExistingModelsRestoreFromTheirOwnKey) {
  StorageDictionary d;
  std::vector<Animal> herd{{"Ada", 3}, {"Bo", 4}};
  // With a key function the models go into a map under their names instead of a list, so each can
  // later be found whatever its position.
  d.Set("herd", herd, [](const Animal& a) { return a.name; });
  // Names must be unique here; two entries for "Ada" would overwrite one another, so the write
  // throws before anything is stored.
  EXPECT_THROW(d.Set("dup", std::vector<Animal>{{"Ada", 1}, {"Ada", 2}}, [](const Animal& a) { return a.name; }),
               std::invalid_argument);
  EXPECT_FALSE(d.Contains("dup"));

  std::vector<Animal> rebuilt{{"Bo", 0}, {"Cy", 0}};
  // The result follows the rebuilt list, not storage: Bo comes first with the saved age 4, and
  // Ada, stored but not asked for, is left out. Cy has no entry, so its age falls back to -1.
  auto restored = d.Get("herd", rebuilt, [](const Animal& a) { return a.name; },
                        [](StorageDictionary v, const Animal& a) { return Animal(a.name, v.Get<int32_t>("Age", -1)); });
  ASSERT_EQ(restored.size(), 2u);
  EXPECT_EQ(restored[0].age, 4);
  EXPECT_EQ(restored[1].age, -1);  // a new model: its empty map is created
  EXPECT_TRUE(d.GetStorageDict("herd").Contains("Cy"));
}

TEST(StorageDictionary, CurrenciesReadThroughTheEconomyPort) {
  StorageDictionary d;
  // A missing price or reward gives an empty or Invalid value and leaves the tree as it was.
  EXPECT_TRUE(d.GetCurrencies<TestCurrencies>("price").amounts.empty());
  EXPECT_EQ(d.GetCurrency<TestCurrency>("reward").Name, "Invalid");
  EXPECT_FALSE(d.Contains("price"));
  EXPECT_FALSE(d.Contains("reward"));

  // This view shares its map with d, so the amounts set through it are there for the read below
  // without storing it again.
  StorageDictionary price = d.GetStorageDict("price");
  price.Set("Cash", int64_t{100});
  price.Set("Gold", int64_t{5});
  auto read = d.GetCurrencies<TestCurrencies>("price");
  EXPECT_EQ(read.amounts.size(), 2u);
  EXPECT_EQ(read.amounts.begin()->first, "Cash");

  StorageDictionary reward = d.GetStorageDict("reward");
  reward.Set("Name", "Gold");
  reward.Set("Value", int64_t{7});
  EXPECT_EQ(d.GetCurrency<TestCurrency>("reward").Value, 7);
}

TEST(StorageDictionary, NullableWritersRemoveTheKey) {
  StorageDictionary d;
  d.Set("d", std::optional<double>(2.0));
  EXPECT_EQ(d.Get("d", std::optional<double>()), 2.0);
  // For an optional, Set itself removes the key when the value is empty.
  d.Set("d", std::optional<double>());
  EXPECT_FALSE(d.Contains("d"));
  d.SetOrRemove("f", std::optional<float>(1.0f));
  EXPECT_EQ(d.Get("f", 0.0f), 1.0f);
  d.SetOrRemove("f", std::optional<float>());
  d.SetOrRemove("s", std::optional<std::string>("x"));
  d.SetOrRemove("s", std::optional<std::string>());
  // A null model means removal here, where plain Set would throw; the key being absent already
  // makes no difference.
  d.SetOrRemove("m", static_cast<const IStorable*>(nullptr));
  Animal a("A", 1);
  d.SetOrRemoveStorable("k", &a, false);
  EXPECT_TRUE(d.Contains("k"));
  // The flag forces removal although the model is not null. With it false, the same call stored
  // the model. The final check needs each key written above to be gone.
  d.SetOrRemoveStorable("k", &a, true);
  EXPECT_TRUE(d.InternalDictionary()->empty());
}

}  // namespace
}  // namespace fernwake::persistence
