/*
 * Drives the publisher layer through its public calls and checks its handlers, its trace records
 * and its log. Interstitials and the init-finished event depend on frames, so those tests step
 * Frames and compare the frame in which each handler ran. Remote records are set as JSON or loaded
 * from a file, then decoded into Sample, where a bad field falls back to its default. Trace
 * records are compared as whole JSON texts, so the order of keys is part of what is checked.
 */
#include "platform/services/Pallimor.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "EngineFixture.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/base/Trace.h"
#include "platform/engine/Driver.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace eng {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Collects publisher trace records while it is in scope. It registers its own address as the sink
// and the destructor clears the sink, so only one may be live at a time, and a copy would clear
// the sink when it died.
class Records : public trace::Sink {
 public:
  Records() { trace::SetSink(this); }
  ~Records() override { trace::SetSink(nullptr); }
  Records(const Records&) = delete;
  Records& operator=(const Records&) = delete;
  void Write(const trace::Record& r) override {
    // A record without "k" reads as an empty text and is left out like those of other kinds.
    if (r.value("k", "") == "publisher") publisher.push_back(r);
  }
  std::vector<trace::Record> publisher;
};

class PallimorTest : public EngineTest {};

// ---- interstitials -----------------------------------------------------------------------------

TEST_F(PallimorTest, InterstitialCompletesOnceInsideTheCallWhenItLastsNoFrames) {
  Records trace;
  int calls = 0;
  Pallimor::ShowInterstitial(
      [&] {
        ++calls;
        // Traced right before the handler runs.
        EXPECT_EQ(Pallimor::Calls().back()["op"], "InterstitialComplete");
      },
      false, "Game_Won");
  EXPECT_EQ(calls, 1);
  // Later frames must not complete the same interstitial a second time.
  Frames(3);
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(trace.publisher.size(), 2u);
  EXPECT_EQ(
      trace.publisher[0].dump(),
      R"({"f":0,"k":"publisher","op":"ShowInterstitial","args":{"ignoreConditions":false,"interstitialType":"Game_Won"}})");
  EXPECT_EQ(trace.publisher[1].dump(),
            R"({"f":0,"k":"publisher","op":"InterstitialComplete","args":{"placement":"Game_Won"}})");
}

TEST_F(PallimorTest, DeferredInterstitialCompletesOnceInTheFrameItEnds) {
  Records trace;
  // Both interstitials start in frame 1 and last 3 frames, so they end in frame 4. The first check
  // below stands at frame 3, and the next 5 frames run well past the end to catch a second
  // completion.
  driver::SetInterstitialFrames(3);
  Frames(1);
  std::vector<std::int64_t> completedIn;
  Pallimor::ShowInterstitial([&] { completedIn.push_back(Time::frameCount()); }, true, "Level_Start");
  Pallimor::ShowInterstitial({}, false, "Empty");  // no handler: still completes and is traced
  EXPECT_TRUE(completedIn.empty());
  Frames(2);
  EXPECT_TRUE(completedIn.empty());
  Frames(5);
  EXPECT_EQ(completedIn, (std::vector<std::int64_t>{4}));

  ASSERT_EQ(trace.publisher.size(), 4u);
  EXPECT_EQ(trace.publisher[2].dump(),
            R"({"f":4,"k":"publisher","op":"InterstitialComplete","args":{"placement":"Level_Start"}})");
  // Interstitials that end in the same frame complete in the order they were shown.
  EXPECT_EQ(trace.publisher[3]["args"]["placement"], "Empty");
  EXPECT_EQ(trace.publisher[3]["f"], 4);
}

TEST_F(PallimorTest, ResetDropsPendingInterstitialsAndTheFrameCount) {
  driver::SetInterstitialFrames(2);
  int calls = 0;
  Pallimor::ShowInterstitial([&] { ++calls; }, false, "Game_Lost");
  eng::Engine::Reset();
  EXPECT_EQ(driver::InterstitialFrames(), 0);
  EXPECT_TRUE(Pallimor::Calls().empty());
  // Without the reset the handler would have run in frame 2, so 4 frames are enough to show it was
  // dropped.
  Frames(4);
  EXPECT_EQ(calls, 0);
}

// ---- init finished -----------------------------------------------------------------------------

// Records when its Start ran, to show init-finished comes after the start hooks.
struct StartProbe : Component {
  // Start dereferences this, so it must be set before the frame that runs the start hooks.
  std::vector<std::string>* log = nullptr;
  void Start() override { log->push_back("start"); }
};

// Only the addresses count: they are keys that, together with the owner, name a subscription. The
// equal values do not matter, but the three must stay separate objects.
const int kFirst = 0, kSecond = 0, kThird = 0;

// The probe is created after Install, yet "start" must come before "init", so the raise cannot
// simply follow the order of creation. Subscribing after the raise runs the handler at once
// instead of waiting for an event that will not come again.
TEST_F(PallimorTest, InitFinishedIsRaisedOnceInTheFirstFrameAfterTheStartHooks) {
  Records trace;
  std::vector<std::string> order;
  Pallimor::Install();
  Pallimor::Install();  // idempotent
  CreateGameObject("probe")->AddComponent<StartProbe>()->log = &order;
  Pallimor::SubscribeOnInitFinishedEvent(
      nullptr, [&] { order.push_back("init"); }, &kFirst);
  EXPECT_EQ(FindObjectsOfType<PublisherServices>().size(), 1u);

  Frames(1);
  EXPECT_TRUE(Pallimor::IsInitFinished());
  EXPECT_EQ(order, (std::vector<std::string>{"start", "init"}));
  Frames(3);
  EXPECT_EQ(order.size(), 2u);
  // The subscription is traced when made (frame 0), the raise once, in frame 1.
  ASSERT_EQ(trace.publisher.size(), 2u);
  EXPECT_EQ(trace.publisher[0].dump(),
            R"({"f":0,"k":"publisher","op":"SubscribeOnInitFinishedEvent","args":{}})");
  EXPECT_EQ(trace.publisher[1].dump(), R"({"f":1,"k":"publisher","op":"InitFinished","args":{}})");

  // Late: runs at once, inside the call.
  bool late = false;
  Pallimor::SubscribeOnInitFinishedEvent(
      nullptr, [&] { late = true; }, &kSecond);
  EXPECT_TRUE(late);

  // The services object is kept across scene loads and outlives no reset.
  Engine::Reset();
  // Reset also takes back the finished state, so a later subscriber has to wait for a new raise.
  EXPECT_FALSE(Pallimor::IsInitFinished());
  EXPECT_TRUE(FindObjectsOfType<PublisherServices>().empty());
}

// Handlers run in the order of subscription. The first removes itself and a later one while the
// raise is under way: the raise must carry on to "last" and must not run the one just removed.
TEST_F(PallimorTest, HandlersMayUnsubscribeThemselvesOrOthersDuringTheRaise) {
  GameObject* screen = CreateGameObject("LoadingScreen");
  GameObject* gone = CreateGameObject("Gone");
  std::vector<std::string> ran;
  Pallimor::SubscribeOnInitFinishedEvent(
      screen,
      [&] {
        ran.push_back("screen");
        Pallimor::UnSubscribeOnInitFinishedEvent(screen, &kFirst);
        Pallimor::UnSubscribeOnInitFinishedEvent(nullptr, &kThird);
      },
      &kFirst);
  Pallimor::SubscribeOnInitFinishedEvent(
      gone, [&] { ran.push_back("gone"); }, &kSecond);
  Pallimor::SubscribeOnInitFinishedEvent(
      nullptr, [&] { ran.push_back("removed in the raise"); }, &kThird);
  Pallimor::SubscribeOnInitFinishedEvent(
      nullptr, [&] { ran.push_back("removed before"); }, &kSecond);
  // Removes the subscription made just above. The same owner and key are then used again for
  // "last", which must run, so an earlier removal does not block a new subscription.
  Pallimor::UnSubscribeOnInitFinishedEvent(nullptr, &kSecond);
  Pallimor::SubscribeOnInitFinishedEvent(
      nullptr, [&] { ran.push_back("last"); }, &kSecond);
  // This handler is never unsubscribed; it stays silent because its owner is destroyed before the
  // raise.
  Destroy(gone);

  Pallimor::Install();
  Frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"screen", "last"}));
}

// ---- remote records ----------------------------------------------------------------------------

struct Sample {
  // The key under which the record stands in the remote JSON; log messages name the record by it
  // too.
  static constexpr const char* kRecordName = "Sample";
  // Each default differs from the empty value of its type, so a field that was cleared instead of
  // left alone shows up in ExpectDefaults.
  bool Flag = true;
  int Count = 2;
  float Speed = 1.5f;
  std::string Name = "plain";
  std::vector<int> Ids{7};
  std::vector<std::string> Names{"a"};
  std::vector<float> Rates{0.5f};

  // Ties each JSON key to the member it fills. The list is built once and returned by reference,
  // so it has to be static. A new member needs an entry here and a line in ExpectDefaults, or the
  // tests will not cover it.
  static const RecordFields<Sample>& Fields() {
    static const RecordFields<Sample> fields{
        {"Flag", &Sample::Flag},   {"Count", &Sample::Count}, {"Speed", &Sample::Speed},
        {"Name", &Sample::Name},   {"Ids", &Sample::Ids},     {"Names", &Sample::Names},
        {"Rates", &Sample::Rates},
    };
    return fields;
  }
};

// Compares with a fresh Sample, so the expected values stand only in the member initializers.
void ExpectDefaults(const Sample& s) {
  const Sample d;
  EXPECT_EQ(s.Flag, d.Flag);
  EXPECT_EQ(s.Count, d.Count);
  EXPECT_EQ(s.Speed, d.Speed);
  EXPECT_EQ(s.Name, d.Name);
  EXPECT_EQ(s.Ids, d.Ids);
  EXPECT_EQ(s.Names, d.Names);
  EXPECT_EQ(s.Rates, d.Rates);
}

// An empty list counts as a value found, so Ids loses its default 7. Flag, Name and Rates are not
// in the record and keep theirs, and the unknown key is passed over without a log entry.
TEST_F(PallimorTest, RecordTakesEveryFieldFoundAndKeepsTheRest) {
  log::Capture log;
  ExpectDefaults(Pallimor::GetItemOrDefault<Sample>());  // no records at all

  Pallimor::SetRemoteRecords(json::parse(R"({"Other": {"Count": 9}, "Sample": {"Count": 9, "Speed": 3,
      "Names": ["x", "草地     "], "Ids": [], "Unknown": 1}})"));
  const Sample s = Pallimor::GetItemOrDefault<Sample>();
  EXPECT_EQ(s.Count, 9);
  EXPECT_EQ(s.Speed, 3.0f);  // an integer is a number
  EXPECT_EQ(s.Names, (std::vector<std::string>{"x", "草地     "}));
  EXPECT_TRUE(s.Ids.empty());
  EXPECT_TRUE(s.Flag);
  EXPECT_EQ(s.Name, "plain");
  EXPECT_EQ(s.Rates, std::vector<float>{0.5f});
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PallimorTest, WrongTypedFieldLogsRecordAndFieldAndKeepsOnlyThatDefault) {
  struct Case {
    const char* field;
    const char* value;
    const char* message;
  };
  // The second column is raw JSON text, so a string carries its own quotes. 2147483648 is one more
  // than the largest 32-bit int.
  const Case cases[] = {
      {"Count", R"("2")", R"(Remote record Sample: field "Count" should be an integer but is string)"},
      {"Count", "2.5", R"(Remote record Sample: field "Count" should be an integer but is number 2.5)"},
      {"Count", "2147483648", R"(field "Count" should be a 32-bit integer but is number 2147483648)"},
      {"Flag", "0", R"(field "Flag" should be a boolean but is number 0)"},
      {"Speed", "null", R"(field "Speed" should be a number but is null)"},
      {"Name", "[]", R"(field "Name" should be a string but is array)"},
      {"Ids", "3", R"(field "Ids" should be a list of integers but is number 3)"},
      {"Ids", R"([1, "2"])", R"(field "Ids" should be a list of integers but element 1 is string)"},
      {"Names", R"(["a", 1])", R"(field "Names" should be a list of strings but element 1 is number 1)"},
      {"Rates", R"([true])", R"(field "Rates" should be a list of numbers but element 0 is boolean)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // For "Count" and "2.5" this parses {"Count": 2.5}.
    json record = json::parse(std::string("{\"") + c.field + "\": " + c.value + "}");
    // Another field beside the bad one is still used.
    const bool otherIsName = std::string(c.field) != "Name";
    // The good field is Name, except where Name is the bad one; then Count takes its place.
    record[otherIsName ? "Name" : "Count"] = otherIsName ? json("used") : json(5);
    Pallimor::SetRemoteRecords({{"Sample", record}});
    log::Capture log;
    const Sample s = Pallimor::GetItemOrDefault<Sample>();
    EXPECT_EQ(log.Count(log::Level::Error), 1);
    EXPECT_TRUE(log.Contains(log::Level::Error, c.message));
    if (otherIsName) {
      EXPECT_EQ(s.Name, "used");
      // Puts Name back to its default in a copy, so that ExpectDefaults can check all the other
      // fields, the bad one among them.
      Sample expected = s;
      expected.Name = Sample{}.Name;
      ExpectDefaults(expected);
    } else {
      EXPECT_EQ(s.Count, 5);
      EXPECT_EQ(s.Name, "plain");
    }
  }
}

TEST_F(PallimorTest, RecordThatIsNotAnObjectGivesDefaults) {
  Pallimor::SetRemoteRecords({{"Sample", json::array({1})}});
  log::Capture log;
  ExpectDefaults(Pallimor::GetItemOrDefault<Sample>());
  EXPECT_TRUE(log.Contains(log::Level::Error, "Remote record Sample should be an object but is array"));
}

TEST_F(PallimorTest, ListOfRecordsIsDecodedElementByElement) {
  log::Capture log;
  EXPECT_TRUE(Pallimor::GetItemsOrDefaults<Sample>().empty());
  EXPECT_TRUE(log.Entries().empty());

  Pallimor::SetRemoteRecords(json::parse(R"({"Sample": [{"Count": 1}, 4, {}, {"Count": "x"}]})"));
  const std::vector<Sample> list = Pallimor::GetItemsOrDefaults<Sample>();
  // Element 1 of the JSON is no object and is dropped, so four elements give three records.
  // list[1] comes from {} and list[2] from {"Count": "x"}, while the log counts places in the JSON
  // and says Sample[3].
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Count, 1);
  ExpectDefaults(list[1]);
  ExpectDefaults(list[2]);
  EXPECT_TRUE(log.Contains(log::Level::Error, "Remote record Sample[1] should be an object but is number 4"));
  EXPECT_TRUE(log.Contains(log::Level::Error, R"(Remote record Sample[3]: field "Count")"));

  Pallimor::SetRemoteRecords(json::parse(R"({"Sample": {"Count": 1}})"));
  // Drops the errors of the first list, so the check below can only match a message from this
  // call.
  log.Clear();
  EXPECT_TRUE(Pallimor::GetItemsOrDefaults<Sample>().empty());
  EXPECT_TRUE(log.Contains(log::Level::Error, "Remote record Sample should be a list but is object"));
}

class PallimorFileTest : public PallimorTest {
 protected:
  void SetUp() override {
    PallimorTest::SetUp();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test name keep runs that go on side by side out of each other's
    // files.
    dir_ = std::filesystem::temp_directory_path() /
           ("castle-remote-" + std::to_string(::getpid()) + "-" + test->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    PallimorTest::TearDown();
  }
  std::filesystem::path Write(const std::string& name, std::string_view text) {
    // The stream is a temporary that closes at the end of this statement, so the text is on file
    // before the path is returned.
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }
  std::filesystem::path dir_;
};

// A failed load does not leave the earlier records in place: Count goes from 4 back to its default
// 2.
TEST_F(PallimorFileTest, BadFileLogsItsNameAndLeavesEveryRecordAtItsDefaults) {
  const auto good = Write("good.json", R"({"Sample": {"Count": 4}})");
  ASSERT_TRUE(Pallimor::LoadRemoteFile(good));
  EXPECT_EQ(Pallimor::GetItemOrDefault<Sample>().Count, 4);

  struct Case {
    std::filesystem::path file;
    const char* problem;
  };
  const Case cases[] = {
      {Write("broken.json", R"({"Sample": {"Count": 4)"), "is not valid JSON"},
      {dir_ / "missing.json", "is missing"},
      {Write("list.json", "[1]"), "should hold an object but holds array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    // Loads good records again before each case, since the previous bad file has cleared them.
    ASSERT_TRUE(Pallimor::LoadRemoteFile(good));
    log::Capture log;
    EXPECT_FALSE(Pallimor::LoadRemoteFile(c.file));
    EXPECT_TRUE(log.Contains(log::Level::Error, "Remote records file " + c.file.string() + " " + c.problem));
    ExpectDefaults(Pallimor::GetItemOrDefault<Sample>());
  }
}

// ---- analytics calls ---------------------------------------------------------------------------

TEST_F(PallimorTest, CallsAreTracedWithTheirArgumentsInParameterOrder) {
  // The trace starts after these frames, so it holds only the calls below, all with "f":2.
  Frames(2);
  Records trace;
  Pallimor::OnGameFinished(true, 0, "0",
                           {{"CurrentCoins", "40"}, {"FireRate", "0"}, {"Damage", "0"}, {"Health", "0"}});
  // "b" before "a" shows that properties keep the order given and are not sorted. The empty
  // argument between is left out of the record.
  Pallimor::OnGameStarted("3", {}, {{"b", "1"}, {"a", "2"}});
  // The providers are written as their numbers in the order passed, here [1,0], and the empty last
  // argument is left out.
  Pallimor::TrackCustomEvent("Chest", {{"z", "1"}}, "custom",
                             {AnalyticsProvider::AnalyticsService, AnalyticsProvider::Publisher}, {});
  bool closed = false;
  Pallimor::ShowGDPRSettings([&] { closed = true; });
  EXPECT_TRUE(closed);

  const std::vector<std::string> expected = {
      R"({"f":2,"k":"publisher","op":"OnGameFinished","args":{"levelComplete":true,"score":0,"levelNumber":"0","eventProperties":{"CurrentCoins":"40","FireRate":"0","Damage":"0","Health":"0"}}})",
      R"({"f":2,"k":"publisher","op":"OnGameStarted","args":{"levelNumber":"3","eventContextProperties":{"b":"1","a":"2"}}})",
      R"({"f":2,"k":"publisher","op":"TrackCustomEvent","args":{"eventName":"Chest","eventProperties":{"z":"1"},"type":"custom","analyticsProviders":[1,0]}})",
      R"({"f":2,"k":"publisher","op":"ShowGDPRSettings","args":{}})",
  };
  ASSERT_EQ(trace.publisher.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(trace.publisher[i].dump(), expected[i]);
  // The same calls are kept without a trace.
  ASSERT_EQ(Pallimor::Calls().size(), expected.size());
  EXPECT_EQ(Pallimor::Calls()[2]["args"], trace.publisher[2]["args"]);
}

}  // namespace
}  // namespace eng
