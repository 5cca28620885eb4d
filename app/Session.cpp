#include "app/Session.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include "app/Autoplay.h"
#include "app/Script.h"
#include "app/StateRecord.h"
#include "content/Scenes.h"
#include "content/TestScenes.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "levels/LevelPatternGenerator.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Trace.h"
#include "platform/data/KeyValueStore.h"
#include "platform/debug/Editor.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Pallimor.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"

namespace app {
namespace {

// Writes each record as one JSON line, and watches hub raises for "until". A write that fails
// (a full disk, say) is kept as the reason, and nothing more is written.
class TraceFile : public eng::trace::Sink {
 public:
  explicit TraceFile(std::ostream* out) : out_(out) {}
  void Write(const eng::trace::Record& record) override {
    if (!watch_.empty() && record.value("k", "") == "event" &&
        record.value("hub", "") + "." + record.value("name", "") == watch_)
      seen_ = true;
    if (!out_ || failed_) return;
    *out_ << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    Check();
  }
  void Watch(std::string event) {
    watch_ = std::move(event);
    seen_ = false;
  }
  bool Seen() const { return seen_; }
  void Flush() {
    if (!out_ || failed_) return;
    out_->flush();
    Check();
  }
  bool Failed() const { return failed_; }
  const std::string& Reason() const { return reason_; }

 private:
  void Check() {
    if (*out_) return;
    failed_ = true;
    reason_ = errno != 0 ? std::strerror(errno) : "write error";
  }
  std::ostream* out_;
  std::string watch_;
  bool seen_ = false;
  bool failed_ = false;
  std::string reason_;
};

void Fail(const std::string& message) { std::cerr << "castle: " << message << '\n'; }

std::string LineRef(const Command& c) {
  return "line " + std::to_string(c.line) + " (" + Printable(c.text) + ")";
}

// Counts the levels that have ended (a level ends when its flow controller first sets IsGameWin
// or IsGameOver) and, for a person watching an autoplay run, prints a line per wave released and
// per level end.
class LevelWatch {
 public:
  explicit LevelWatch(std::ostream* out) : out_(out) {}
  // After each frame.
  void Observe() {
    GameManager* battle = GameManager::Instance();
    const LevelPatternGenerator* generator = LevelPatternGenerator::Instance();
    if (battle && battle->Ref() != battle_) {
      battle_ = battle->Ref();
      ended_ = false;
      waves_ = 0;
    }
    if (battle && generator && generator->currentWave != waves_) {
      waves_ = generator->currentWave;
      if (out_ && waves_ > 0)
        *out_ << "level " << DataManager::CurrentLevel() + 1 << ": wave " << waves_ << " of "
              << generator->TotalWaves() << '\n';
    }
    if (battle && !ended_ && (GameManager::IsGameWin || GameManager::IsGameOver)) {
      ended_ = true;
      ++count_;
      if (out_)
        *out_ << "level " << DataManager::CurrentLevel() + 1 << ": "
              << (GameManager::IsGameWin ? "won" : "lost") << " after " << eng::Time::frameCount() / 60
              << " s, coins " << DataManager::Coins() << '\n'
              << std::flush;
    }
  }
  int Count() const { return count_; }

 private:
  std::ostream* out_;
  eng::ObjectRef battle_;
  bool ended_ = false;
  int waves_ = 0;
  int count_ = 0;
};

// The last instant the wall clock may reach through clock +S lines.
const std::int64_t kLatestInstant = *eng::ParseIso8601Utc("9999-12-31T23:59:59.9999999Z");

}  // namespace

std::filesystem::path DefaultSaveDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "castle";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "castle";
  return std::filesystem::current_path() / "castle-save";
}

// What a run holds between its steps.
struct Session::State {
  // A command that runs frames keeps its progress here between steps.
  enum class Running { None, Frames, Until, TapDown, TapRecord, PlayOn };

  Script script;
  std::int64_t start = 0;  // --clock, in ticks
  std::ofstream traceFile;
  std::ostream* traceOut = nullptr;
  std::optional<TraceFile> sink;
  std::optional<LevelWatch> levels;
  std::optional<Autoplay> player;
  std::string startScene;
  // The real time at which --max-seconds stops the run, in 1/60,000 s; headless frames are
  // 1,000 units each, so this is the frame count of ceil(60 * S) frames.
  std::int64_t capUnits = std::numeric_limits<std::int64_t>::max();
  std::size_t next = 0;  // the next command to run
  Running running = Running::None;
  std::int64_t left = 0;  // frames left of a frames, wait or until command
  const Command* current = nullptr;
  std::string tapHitPath;
  bool tapHit = false;
  bool stopped = false;
  bool started = false;
  bool quitSkipped = false;  // a bad command line ends the run without the quit notification
  bool live = false;         // Start succeeded
};

Session::Session(const RunOptions& options) : options_(options), s_(std::make_unique<State>()) {}

Session::~Session() = default;

bool Session::Prepare() {
  State& s = *s_;
  // Read and parse the whole script first: a bad line stops the run before anything happens.
  std::string source;
  if (options_.script == "-") {
    std::ostringstream ss;
    ss << std::cin.rdbuf();
    source = ss.str();
  } else if (!options_.script.empty()) {
    // A folder opens like a file here and reads as nothing; it is no script.
    std::error_code ec;
    if (std::filesystem::is_directory(options_.script, ec)) {
      Fail("cannot read the script " + Printable(options_.script) + ": it is a folder");
      status_ = kExitBadInput;
      return false;
    }
    std::ifstream in(options_.script, std::ios::binary);
    if (!in) {
      Fail("cannot read the script " + Printable(options_.script));
      status_ = kExitBadInput;
      return false;
    }
    source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
      Fail("cannot read the script " + Printable(options_.script));
      status_ = kExitBadInput;
      return false;
    }
  }
  ParseError error;
  std::optional<Script> script = Parse(source, error);
  if (!script) {
    Fail("bad script line " + std::to_string(error.line) + " (" + Printable(error.text) +
         "): " + Printable(error.reason));
    status_ = kExitBadInput;
    return false;
  }
  s.script = std::move(*script);
  std::optional<std::int64_t> start = eng::ParseIso8601Utc(options_.clock);
  if (!start) {
    Fail("--clock must be an ISO-8601 UTC time such as 2026-01-01T12:00:00Z, not " +
         Printable(options_.clock));
    status_ = kExitBadInput;
    return false;
  }
  s.start = *start;
  // The clock's steps, summed from the starting clock, must stay in the calendar's range.
  std::int64_t clockAt = *start;
  for (const Command& c : s.script.commands) {
    if (c.op != Op::Clock) continue;
    if (c.integer > kLatestInstant - clockAt) {
      Fail("bad script " + LineRef(c) + ": the clock steps from --clock " + Printable(options_.clock) +
           " would pass 9999-12-31T23:59:59Z");
      status_ = kExitBadInput;
      return false;
    }
    clockAt += c.integer;
  }

  if (options_.trace == "-") {
    s.traceOut = &std::cout;
  } else if (!options_.trace.empty()) {
    s.traceFile.open(options_.trace, std::ios::binary | std::ios::trunc);
    if (!s.traceFile) {
      Fail("cannot write the trace " + Printable(options_.trace));
      status_ = kExitBadInput;
      return false;
    }
    s.traceOut = &s.traceFile;
  }
  s.sink.emplace(s.traceOut);
  return true;
}

bool Session::Start() {
  State& s = *s_;
  eng::Engine::Reset();
  eng::trace::SetSink(&*s.sink);
  if (!eng::WallClock().SetZone(options_.zone)) {
    eng::trace::SetSink(nullptr);
    Fail("--zone: unknown time zone " + Printable(options_.zone));
    status_ = kExitBadInput;
    return false;
  }
  content::RegisterAll();
  content::RegisterTestScenes();
  s.startScene = options_.startScene.empty() ? content::kStartupScene : options_.startScene;
  if (!eng::SceneManager::IsRegistered(s.startScene)) {
    eng::trace::SetSink(nullptr);
    Fail("--start-scene: no scene named " + Printable(s.startScene));
    status_ = kExitBadInput;
    return false;
  }
  eng::WallClock().SetUtcNow(s.start);
  eng::SharedRandom().Seed(options_.seed);
  // A bad remote file is logged and the records keep their defaults; the game starts anyway.
  if (!options_.remote.empty()) eng::Pallimor::LoadRemoteFile(options_.remote);
  eng::driver::SetInterstitialFrames(options_.interstitialFrames);
  eng::Store().Open(options_.saveDir);

  if (options_.maxSeconds)
    s.capUnits = SecondsToFrames(*options_.maxSeconds) * eng::Time::kHeadlessRealUnitsPerFrame;
  // The progress lines go to standard output unless the trace does.
  s.levels.emplace(options_.autoplay && options_.trace != "-" ? &std::cout : nullptr);
  if (options_.autoplay) s.player.emplace();
  s.live = true;
  status_ = kExitOk;
  return true;
}

// Runs one frame unless the run's cap is reached; false (and the run stopped) once it is. The
// commands before the first frame act before the start-up scene is requested.
bool Session::RunFrame(std::int64_t realUnits) {
  State& s = *s_;
  if (eng::Time::realUnits() >= s.capUnits || s.sink->Failed()) {
    s.stopped = true;
    return false;
  }
  if (options_.levels > 0 && s.levels->Count() >= options_.levels) {
    s.stopped = true;
    return false;
  }
  if (!s.started) {
    s.started = true;
    eng::SceneManager::LoadScene(s.startScene);
  }
  if (s.player) s.player->BeforeFrame();
  eng::Engine::Frame(realUnits);
  if (s.player) s.player->AfterFrame();
  s.levels->Observe();
  return true;
}

Session::StepResult Session::Step(std::int64_t realUnits) {
  State& s = *s_;
  using Running = State::Running;
  auto frame = [&] { return RunFrame(realUnits) ? StepResult::Frame : StepResult::Over; };
  // A command line that names what does not exist ends the run at once, with no quit.
  auto badLine = [&](const std::string& message) {
    Fail(message);
    eng::trace::SetSink(nullptr);
    status_ = kExitBadInput;
    s.stopped = true;
    s.quitSkipped = true;
    return StepResult::Over;
  };
  while (!s.stopped) {
    switch (s.running) {
      case Running::Frames:
        if (s.left > 0) {
          --s.left;
          return frame();
        }
        s.running = Running::None;
        continue;
      case Running::Until:
        if (!s.sink->Seen() && s.left > 0) {
          --s.left;
          return frame();
        }
        {
          const bool seen = s.sink->Seen();
          s.sink->Watch("");
          s.running = Running::None;
          if (!seen) {
            Fail("until " + Printable(s.current->args[0]) + " timed out at " + LineRef(*s.current));
            status_ = kExitTimedOut;
            s.stopped = true;
            return StepResult::Over;
          }
        }
        continue;
      case Running::TapDown:
        s.running = Running::TapRecord;
        return frame();
      case Running::TapRecord: {
        auto r = eng::trace::Begin("tap");
        r["path"] = s.current->args[0];
        r["hit"] = s.tapHit ? nlohmann::ordered_json(s.tapHitPath) : nlohmann::ordered_json(nullptr);
        eng::trace::Write(r);
        s.running = Running::None;
        return frame();
      }
      case Running::PlayOn:
        return frame();
      case Running::None:
        break;
    }

    if (s.next >= s.script.commands.size()) {
      // Without autoplay, the end of the script is a quit; with --max-seconds and no script, the
      // run lasts until the cap. The autoplay player plays on until the levels or the cap.
      if (playOnAfterScript || options_.autoplay || (options_.maxSeconds && s.script.commands.empty())) {
        s.running = Running::PlayOn;
        continue;
      }
      s.stopped = true;
      break;
    }
    const Command& c = s.script.commands[s.next++];
    s.current = &c;
    switch (c.op) {
      case Op::Frames:
      case Op::Wait:
        s.running = Running::Frames;
        s.left = c.frames;
        break;
      case Op::Until:
        s.sink->Watch(c.args[0]);
        s.running = Running::Until;
        s.left = c.frames;
        break;
      case Op::Clock:
        eng::WallClock().Advance(c.integer);
        break;
      case Op::SetInt:
        eng::Store().SetInt(c.args[0], static_cast<std::int32_t>(c.integer));
        eng::Store().Save();
        break;
      case Op::SetText:
        eng::Store().SetString(c.args[0], c.args[1]);
        eng::Store().Save();
        break;
      case Op::Delete:
        eng::Store().DeleteKey(c.args[0]);
        eng::Store().Save();
        break;
      case Op::Entry: {
        const eng::editor::Entry* entry = eng::editor::FindEntry(c.args[0]);
        if (!entry) return badLine("no editor entry named " + Printable(c.args[0]) + " at " + LineRef(c));
        if (c.hasValue) {
          if (entry->set) {
            entry->set(static_cast<int>(c.integer));
          } else {
            eng::log::Warning("Editor entry " + c.args[0] + " is read-only");
          }
        }
        auto r = eng::trace::Begin("entry");
        r["name"] = c.args[0];
        r["value"] = entry->get ? entry->get() : 0;
        eng::trace::Write(r);
        break;
      }
      case Op::Button: {
        const eng::editor::Button* button = eng::editor::FindButton(c.args[0]);
        if (!button) return badLine("no editor button named " + Printable(c.args[0]) + " at " + LineRef(c));
        auto r = eng::trace::Begin("button");
        r["label"] = c.args[0];
        eng::trace::Write(r);
        if (button->action) button->action();
        break;
      }
      case Op::Tap: {
        // Down for one frame, up the next, at the widget's centre, through the hit test: a
        // widget in front takes the tap exactly as it would take a finger.
        eng::ui::RectTransform* widget = eng::ui::FindWidget(c.args[0]);
        if (!widget) return badLine("no widget at " + Printable(c.args[0]) + " at " + LineRef(c));
        const glm::vec2 at = eng::ui::CentreOf(widget);
        eng::GameObject* hit = eng::ui::HitTest(eng::Screen::ViewportToCanvas(at));
        s.tapHit = hit != nullptr;
        s.tapHitPath = hit ? eng::ui::PathOf(hit) : std::string();
        eng::driver::FeedPress(at);
        eng::driver::FeedRelease();
        s.running = Running::TapDown;
        break;
      }
      case Op::Press:
        eng::driver::FeedPress(static_cast<float>(c.number), static_cast<float>(c.number2));
        break;
      case Op::Move:
        eng::driver::FeedMove(static_cast<float>(c.number), static_cast<float>(c.number2));
        break;
      case Op::Release:
        eng::driver::FeedRelease();
        break;
      case Op::Key:
        eng::driver::FeedKey(c.args[0]);
        break;
      case Op::Dump:
        eng::trace::Write(StateRecord());
        break;
      case Op::DumpUi:
        for (const eng::ui::WidgetInfo& w : eng::ui::Widgets()) {
          auto r = eng::trace::Begin("ui");
          r["path"] = w.path;
          r["text"] = w.text;
          r["visible"] = w.visible;
          r["interactable"] = w.interactable;
          eng::trace::Write(r);
        }
        break;
      case Op::Shot:
        if (canShoot) {
          shotPath_ = c.args[0];
          return StepResult::Shot;
        }
        eng::log::Warning("shot " + c.args[0] + ": the headless driver draws no picture; skipped");
        break;
      case Op::Quit:
        s.stopped = true;
        break;
    }
  }
  return StepResult::Over;
}

void Session::Finish() {
  if (s_->live && !s_->quitSkipped) eng::Engine::Quit();
}

int Session::End(int guardStatus) {
  State& s = *s_;
  if (s.sink) {
    s.sink->Flush();
    eng::trace::SetSink(nullptr);
  }
  eng::Store().Close();
  if (s.sink && s.sink->Failed()) {
    Fail("cannot write the trace " +
         Printable(options_.trace == "-" ? "to standard output" : options_.trace) + ": " + s.sink->Reason());
    return kExitTraceFailed;
  }
  return guardStatus;
}

}  // namespace app
