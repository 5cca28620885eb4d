#include "app/Headless.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/Autoplay.h"
#include "app/Script.h"
#include "app/StateRecord.h"
#include "app/TopLevel.h"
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

int RunHeadless(const HeadlessOptions& options) {
  // Whatever way the run ends, the world is torn down here and not by exit-time destructors.
  struct WorldTeardown {
    ~WorldTeardown() {
      eng::trace::SetSink(nullptr);
      eng::Engine::Reset();
    }
  } teardown;
  // Read and parse the whole script first: a bad line stops the run before anything happens.
  std::string source;
  if (options.script == "-") {
    std::ostringstream ss;
    ss << std::cin.rdbuf();
    source = ss.str();
  } else if (!options.script.empty()) {
    // A folder opens like a file here and reads as nothing; it is no script.
    std::error_code ec;
    if (std::filesystem::is_directory(options.script, ec)) {
      Fail("cannot read the script " + Printable(options.script) + ": it is a folder");
      return kExitBadInput;
    }
    std::ifstream in(options.script, std::ios::binary);
    if (!in) {
      Fail("cannot read the script " + Printable(options.script));
      return kExitBadInput;
    }
    source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
      Fail("cannot read the script " + Printable(options.script));
      return kExitBadInput;
    }
  }
  ParseError error;
  std::optional<Script> script = Parse(source, error);
  if (!script) {
    Fail("bad script line " + std::to_string(error.line) + " (" + Printable(error.text) +
         "): " + Printable(error.reason));
    return kExitBadInput;
  }
  std::optional<std::int64_t> start = eng::ParseIso8601Utc(options.clock);
  if (!start) {
    Fail("--clock must be an ISO-8601 UTC time such as 2026-01-01T12:00:00Z, not " +
         Printable(options.clock));
    return kExitBadInput;
  }
  // The clock's steps, summed from the starting clock, must stay in the calendar's range.
  std::int64_t clockAt = *start;
  for (const Command& c : script->commands) {
    if (c.op != Op::Clock) continue;
    if (c.integer > kLatestInstant - clockAt) {
      Fail("bad script " + LineRef(c) + ": the clock steps from --clock " + Printable(options.clock) +
           " would pass 9999-12-31T23:59:59Z");
      return kExitBadInput;
    }
    clockAt += c.integer;
  }

  std::ofstream traceFile;
  std::ostream* traceOut = nullptr;
  if (options.trace == "-") {
    traceOut = &std::cout;
  } else if (!options.trace.empty()) {
    traceFile.open(options.trace, std::ios::binary | std::ios::trunc);
    if (!traceFile) {
      Fail("cannot write the trace " + Printable(options.trace));
      return kExitBadInput;
    }
    traceOut = &traceFile;
  }
  TraceFile sink(traceOut);

  // Whatever escapes the run ends it as a quit would, with the error logged (and so traced).
  const int status = GuardTopLevel("Headless run", [&]() -> int {
    eng::Engine::Reset();
    eng::trace::SetSink(&sink);
    if (!eng::WallClock().SetZone(options.zone)) {
      eng::trace::SetSink(nullptr);
      Fail("--zone: unknown time zone " + Printable(options.zone));
      return kExitBadInput;
    }
    content::RegisterAll();
    content::RegisterTestScenes();
    const std::string startScene = options.startScene.empty() ? content::kStartupScene : options.startScene;
    if (!eng::SceneManager::IsRegistered(startScene)) {
      eng::trace::SetSink(nullptr);
      Fail("--start-scene: no scene named " + Printable(startScene));
      return kExitBadInput;
    }
    eng::WallClock().SetUtcNow(*start);
    eng::SharedRandom().Seed(options.seed);
    // A bad remote file is logged and the records keep their defaults; the game starts anyway.
    if (!options.remote.empty()) eng::Pallimor::LoadRemoteFile(options.remote);
    eng::driver::SetInterstitialFrames(options.interstitialFrames);
    eng::Store().Open(options.saveDir);

    const std::int64_t frameCap =
        options.maxSeconds ? SecondsToFrames(*options.maxSeconds) : std::numeric_limits<std::int64_t>::max();
    // The progress lines go to standard output unless the trace does.
    LevelWatch levels(options.autoplay && options.trace != "-" ? &std::cout : nullptr);
    std::optional<Autoplay> player;
    if (options.autoplay) player.emplace();
    int exitCode = kExitOk;
    bool stopped = false;
    bool started = false;
    // Runs one frame unless the run's cap is reached; false once it is. The commands before the
    // first frame act before the start-up scene is requested.
    auto frame = [&]() {
      if (eng::Time::frameCount() >= frameCap || sink.Failed()) {
        stopped = true;
        return false;
      }
      if (options.levels > 0 && levels.Count() >= options.levels) {
        stopped = true;
        return false;
      }
      if (!started) {
        started = true;
        eng::SceneManager::LoadScene(startScene);
      }
      if (player) player->BeforeFrame();
      eng::Engine::Frame();
      if (player) player->AfterFrame();
      levels.Observe();
      return true;
    };

    for (const Command& c : script->commands) {
      if (stopped) break;
      switch (c.op) {
        case Op::Frames:
        case Op::Wait:
          for (std::int64_t i = 0; i < c.frames && frame(); ++i) {
          }
          break;
        case Op::Until: {
          sink.Watch(c.args[0]);
          std::int64_t i = 0;
          while (!sink.Seen() && i < c.frames && frame()) ++i;
          const bool seen = sink.Seen();
          sink.Watch("");
          if (!seen && !stopped) {
            Fail("until " + Printable(c.args[0]) + " timed out at " + LineRef(c));
            exitCode = kExitTimedOut;
            stopped = true;
          }
          break;
        }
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
          if (!entry) {
            Fail("no editor entry named " + Printable(c.args[0]) + " at " + LineRef(c));
            eng::trace::SetSink(nullptr);
            return kExitBadInput;
          }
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
          if (!button) {
            Fail("no editor button named " + Printable(c.args[0]) + " at " + LineRef(c));
            eng::trace::SetSink(nullptr);
            return kExitBadInput;
          }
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
          if (!widget) {
            Fail("no widget at " + Printable(c.args[0]) + " at " + LineRef(c));
            eng::trace::SetSink(nullptr);
            return kExitBadInput;
          }
          const glm::vec2 at = eng::ui::CentreOf(widget);
          eng::GameObject* hit = eng::ui::HitTest(eng::Screen::ViewportToCanvas(at));
          const std::string hitPath = hit ? eng::ui::PathOf(hit) : std::string();
          eng::driver::FeedPress(at);
          eng::driver::FeedRelease();
          if (!frame()) break;
          auto r = eng::trace::Begin("tap");
          r["path"] = c.args[0];
          r["hit"] = hit ? nlohmann::ordered_json(hitPath) : nlohmann::ordered_json(nullptr);
          eng::trace::Write(r);
          frame();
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
        case Op::Quit:
          stopped = true;
          break;
        default:
          break;
      }
    }
    // Without autoplay, the end of the script is a quit; with --max-seconds and no script, the
    // run lasts until the cap. The autoplay player plays on until the levels or the cap.
    if (!stopped && (options.autoplay || (options.maxSeconds && script->commands.empty())))
      while (frame()) {
      }

    eng::Engine::Quit();
    return exitCode;
  });
  sink.Flush();
  eng::trace::SetSink(nullptr);
  eng::Store().Close();
  if (sink.Failed()) {
    Fail("cannot write the trace " + Printable(options.trace == "-" ? "to standard output" : options.trace) +
         ": " + sink.Reason());
    return kExitTraceFailed;
  }
  return status;
}

}  // namespace app
