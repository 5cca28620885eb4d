/*
 * Checks the game's content and returns the faults as lines of text. Run first reads every JSON
 * file under the assets folder, then loads the enemy and wave tables into members that the later
 * steps share, and turns the loaders' warnings into problems. It then builds the battlefield, the
 * castle and the turret in the engine's world and inspects the objects made. The order matters:
 * positions can be judged only after BuildGround has built the navigation mesh, and the tables
 * only after the load. Checks for cards, chests, screens and the like come from other functions,
 * whose lines are appended to the same list.
 */
#include "ContentCheck.h"
#include "LevelMapCheck.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "BattleScreensCheck.h"
#include "ScreensCheck.h"
#include "battle/BreakableWalls.h"
#include "battle/CastleContoller.h"
#include "battle/CastleVisualHandler.h"
#include "battle/Target.h"
#include "content/Battlefield.h"
#include "content/Castle.h"
#include "content/Turret.h"
#include "core/UpgradebaleCardsConfig.h"
#include "levels/EnemiesConfiguration.h"
#include "levels/LevelContent.h"
#include "platform/audio/AudioClips.h"
#include "platform/base/Log.h"
#include "platform/data/Content.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/scene/TagSearch.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "weapons/Gun.h"
#include "weapons/Round.h"

namespace contentcheck {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Table = levels::WavesContent::Table;

// These paths are relative to the assets folder, which Run sets for the time of the load; the same
// text opens the problem lines.
constexpr const char* kEnemies = "levels/enemies.json";
constexpr const char* kWaves = "levels/waves.json";
constexpr const char* kBalance = "levels/balance.json";

// From this index on the wave-level list plays only tables this long once its levels have gone
// round it (shorter leading tables are dropped), so these must be long.
constexpr int kFirstLongTable = 10;
constexpr int kLongTableWaves = 15;

// Finds keys given twice in one object, which a JSON reader silently merges (the last wins).
class DuplicateKeys : public nlohmann::json_sax<json> {
 public:
  // One line per repeat, so a key given three times in an object adds two.
  std::vector<std::string> found;

  // The value itself does not matter here. Each scalar only moves the index of an enclosing array,
  // and returning true keeps the parser going.
  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override {
    // The object is counted as an element of its parent array before its own frame goes on the
    // stack; afterwards the parent would no longer be on top.
    Value();
    stack_.push_back({true, {}, -1, {}});
    return true;
  }
  bool key(string_t& key) override {
    // The parser reports a key only inside an object, so the stack has a frame here and it is that
    // object's. The key is then kept in the frame as the path step for whatever is nested under
    // it.
    Frame& top = stack_.back();
    if (!top.keys.insert(key).second) found.push_back(fmt::format("{}: duplicate key \"{}\"", Path(), key));
    top.key = key;
    return true;
  }
  bool end_object() override { return Pop(); }
  bool start_array(std::size_t) override {
    // Counting has to come before the push. The other way round the new array would count itself,
    // its index would go from -1 to 0, and its first element would be named [1].
    Value();
    stack_.push_back({false, {}, -1, {}});
    return true;
  }
  bool end_array() override { return Pop(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    // Returning false ends the parse; repeats found before the broken spot stay in the list.
    return false;  // the content reader reports it
  }

 private:
  struct Frame {
    bool object;
    std::string key;
    // Starts at -1, so the first element's Value call makes it 0. Objects leave it unused.
    int index;
    // Kept for each object on its own, so two neighbouring objects may use the same key without
    // being reported.
    std::set<std::string> keys;
  };
  // Counts an element of the enclosing array.
  bool Value() {
    // Values inside an object are named by their key, and the outermost value has no frame around
    // it, so neither is counted.
    if (!stack_.empty() && !stack_.back().object) ++stack_.back().index;
    return true;
  }
  bool Pop() {
    stack_.pop_back();
    return true;
  }
  // Names the object that is on top of the stack by the steps that lead to it. For {"a": [{"b": 1,
  // "b": 2}]} the frames are the outer object with key "a", the array at index 0 and the inner
  // object, which gives "a[0]".
  std::string Path() const {
    std::string path;
    for (const Frame& f : stack_) {
      // The last frame is the object being named; its current key leads further down and is no
      // part of its own path.
      if (&f == &stack_.back()) break;
      if (f.object) {
        path += (path.empty() ? "" : ".") + f.key;
      } else {
        path += fmt::format("[{}]", f.index);
      }
    }
    return path.empty() ? "top level" : path;
  }
  std::vector<Frame> stack_;
};

// The boss kinds are listed by hand. A new one has to be added here, or CheckBossWaves takes the
// waves it comes in for waves without a boss.
bool IsBoss(EnemyType type) {
  return type == EnemyType::Boss1 || type == EnemyType::Boss2 || type == EnemyType::Boss3 ||
         type == EnemyType::Boss4;
}

class Checker {
 public:
  explicit Checker(fs::path assets) : assets_(std::move(assets)) {}

  // Meant to run once per Checker, since the list of problems is moved out at the end. The steps
  // from CheckEnemyTables on read the tables loaded here, and CheckCastle and CheckTables also ask
  // the navigation mesh, so neither may move above BuildGround.
  std::vector<std::string> Run() {
    for (const auto& entry : fs::recursive_directory_iterator(assets_))
      if (entry.is_regular_file() && entry.path().extension() == ".json") CheckJson(entry.path());
    // The three loaders take relative paths, so the folder under test is set for them and the
    // setting is cleared right after the load.
    eng::content::SetAssetsDir(assets_);
    {
      const eng::log::Capture log;
      enemies_ = levels::LoadEnemies(kEnemies);
      waves_ = levels::LoadWaves(kWaves, {enemies_.EnemyData.get(), enemies_.RevampedEnemyData.get()});
      // The result is dropped; the load is made for the lines it logs, which the loop below turns
      // into problems.
      levels::LoadBalance(kBalance);
      // The readers name the file and the entry of every fault they find.
      for (const eng::log::Entry& line : log.Entries())
        if (line.level != eng::log::Level::Info) problems_.push_back(line.text);
    }
    eng::content::SetAssetsDir({});
    CheckEnemyTables();
    CheckStats();
    CheckStarts();
    BuildGround();
    CheckCastle();
    CheckTables();
    CheckOverlaps();
    CheckWaveLevelList();
    CheckOnboarding();
    BuildTurretAndCheck();
    for (std::string& line : CheckScreenContent()) Add(std::move(line));
    // Cards, chests, progression, defence and sounds are checked only where their content exists,
    // so an assets folder without them is not at fault. For cards the folder alone is enough to
    // start the check.
    if (fs::is_directory(assets_ / "cards"))
      for (std::string& problem : CheckCards(assets_)) Add(std::move(problem));
    if (fs::exists(assets_ / "chests/chests.json"))
      for (std::string& line : CheckChests(assets_)) Add(std::move(line));
    if (fs::exists(assets_ / "progression/progression.json"))
      for (std::string& line : CheckProgression(assets_)) Add(std::move(line));
    if (fs::exists(assets_ / "defence/defence.json"))
      for (std::string& line : CheckDefence(assets_)) Add(std::move(line));
    if (fs::exists(assets_ / eng::AudioClips::kFile))
      for (std::string& line : CheckSounds(assets_)) Add(std::move(line));
    for (std::string& line : CheckLevelMapContent()) Add(std::move(line));
    for (std::string& line : CheckBattleScreens(assets_)) Add(std::move(line));
    // A member is not moved implicitly on return, so without std::move the whole list would be
    // copied.
    return std::move(problems_);
  }

 private:
  void Add(std::string text) { problems_.push_back(std::move(text)); }

  // Goes over the same text twice: once event by event for repeated keys, which the finished JSON
  // value no longer shows, and once through the content reader for its message on a syntax error.
  void CheckJson(const fs::path& path) {
    // Binary mode leaves line ends as they are, so positions named by a parser fit the bytes of
    // the file.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    DuplicateKeys sax;
    json::sax_parse(text.str(), &sax);
    // Problem lines name the file with forward slashes on every platform, relative to the assets
    // folder.
    const std::string file = fs::relative(path, assets_).generic_string();
    for (const std::string& found : sax.found) Add(fmt::format("{}: {}", file, found));
    // Every file must be JSON; the reader says where it stops.
    const eng::log::Capture log;
    if (!eng::content::ParseJson(text.str(), file))
      for (const eng::log::Entry& line : log.Entries()) Add(line.text);
  }

  void CheckEnemyTables() {
    std::set<const EnemyDataSO*> seen;
    for (const auto& table : {enemies_.EnemyData, enemies_.RevampedEnemyData}) {
      // Both pointers may lead to the same table, which is then checked once; a table that was not
      // loaded is passed over.
      if (!table || !seen.insert(table.get()).second) continue;
      std::set<EnemyType> kinds;
      for (const EnemyDefinition& d : table->EnemyDefinitions) {
        const std::string_view kind = EnemyTypeName(d.EnemyType);
        if (!kinds.insert(d.EnemyType).second)
          Add(fmt::format("{}: {}: {} is listed twice; only the first entry is used", kEnemies, table->name,
                          kind));
        // A missing template ends the entry's check, as there is no unit to build. Balloons need a
        // template too, but the walker's rules do not apply to them.
        if (!eng::Templates::Find(d.EnemyTemplate))
          Add(fmt::format("{}: {}: {}: no template named \"{}\" is registered", kEnemies, table->name, kind,
                          d.EnemyTemplate));
        else if (d.EnemyType != EnemyType::Baloon)
          CheckWalker(
              fmt::format("{}: {}: {}: template \"{}\"", kEnemies, table->name, kind, d.EnemyTemplate), d);
      }
    }
  }

  // What a walking unit needs to walk, fight, show its health and die: an enemy tag, its unit of
  // the entry's kind, a trigger, an agent left off (prepared units cost the crowd nothing), a
  // health bar, and the animation its unit plays.
  void CheckWalker(const std::string& where, const EnemyDefinition& d) {
    // The key joins template and kind, because one template used for two kinds has to be compared
    // with each. A pair listed in both tables is built and reported only for the first.
    if (checkedWalkers_.count(d.EnemyTemplate + "|" + std::string(EnemyTypeName(d.EnemyType)))) return;
    checkedWalkers_.insert(d.EnemyTemplate + "|" + std::string(EnemyTypeName(d.EnemyType)));
    const eng::log::Capture quiet;
    eng::GameObject* unit = eng::Instantiate(d.EnemyTemplate);
    if (eng::IsDestroyed(unit)) return;  // the build failure is logged
    const auto fault = [&](std::string_view what) { Add(fmt::format("{} {}", where, what)); };
    if (unit->tag != "Enemy") fault("is not tagged \"Enemy\"");
    const auto colliders = unit->GetComponents<eng::Collider>();
    if (std::none_of(colliders.begin(), colliders.end(), [](const eng::Collider* c) { return c->isTrigger; }))
      fault("has no trigger collider");
    const auto* agent = unit->GetComponent<eng::NavMeshAgent>();
    if (!agent) fault("has no navigation agent");
    if (agent && agent->enabled()) fault("has its navigation agent on");
    const Target* target = unit->GetComponent<Target>();
    if (!target) {
      fault("has no Target");
    } else {
      if (target->_enemyType != d.EnemyType)
        fault(fmt::format("is a unit of kind {}", EnemyTypeName(target->_enemyType)));
      if (!target->canvas || !target->enemyHealth || !target->fill) fault("has no health bar");
      if (!target->renderer) fault("has no renderer for its dead material");
      // A baked clip player takes precedence: the animator is looked at only in a unit that has
      // none.
      if (const eng::BakedClipPlayer* baked = target->bakedAnimator.Get()) {
        // Clips are chosen by index, so the count must exceed the highest one. With indices 2, 4
        // and 3 the unit needs clip 4: four clips are too few, five are enough.
        const int needed =
            std::max({target->DeadAnimationIndex, target->AttackIndex, target->CastleAttackIndex});
        if (baked->ClipCount() <= needed)
          fault(fmt::format("has {} baked clips; it plays clip {}", baked->ClipCount(), needed));
      } else if (const eng::Animator* anim = target->anim.Get()) {
        // The controller may be null. Each of the two states and three parameters below is then
        // reported as missing, without the pointer being followed.
        const eng::AnimatorController* c = anim->controller();
        for (const char* state : {"Roar", "Idle"})
          if (!c || !c->FindState(state)) fault(fmt::format("has no animation state \"{}\"", state));
        for (const char* parameter : {"ShouldAttack", "IsDead", "IsReached"})
          if (!c || std::none_of(c->parameters.begin(), c->parameters.end(),
                                 [&](const eng::AnimatorParameter& p) { return p.name == parameter; }))
            fault(fmt::format("has no animation parameter \"{}\"", parameter));
      } else {
        fault("has neither an animator nor a baked clip player");
      }
      if (target->ShouldSpawnOnEveryAttack) {
        // Having the object is not enough: its name must also be that of a registered template.
        const eng::GameObject* group = target->ObjectSpawnOnAttack.Get();
        if (!group || !eng::Templates::Find(group->name))
          fault("spawns on attack without a group made from a registered template");
      }
    }
    eng::World::Destroy(unit);
  }

  void CheckStats() {
    std::set<std::string> names;
    for (const EnemyConfig& row : enemies_.SkardenEnemiesConfig) {
      if (!names.insert(row.Name).second)
        Add(fmt::format("{}: SkardenEnemiesConfig: {} has two rows; only the first is used", kEnemies,
                        row.Name));
      // Written as "not above 0" rather than "0 or below" so that a value that is not a number
      // fails as well.
      if (!(row.Health > 0.0f) || !(row.Speed > 0.0f) || !(row.ScaleModifier > 0.0f))
        Add(fmt::format("{}: SkardenEnemiesConfig: {}: Health, Speed and ScaleModifier must be above 0",
                        kEnemies, row.Name));
    }
  }

  void CheckStarts() {
    // Equal within 0.0001 on each axis, so rounding in the text of the JSON file is no difference.
    auto same = [](glm::vec3 a, glm::vec3 b) {
      return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-4f)));
    };
    if (!same(waves_.StartPosition, content::battlefield::kStartPosition))
      Add(fmt::format("{}: StartPosition is not the battlefield's start marker", kWaves));
    if (!same(waves_.SkardenStartPosition, content::battlefield::kSkardenStartPosition))
      Add(fmt::format("{}: SkardenStartPosition is not the battlefield's start marker", kWaves));
    // Neighbours in a formation must not stand inside each other: at least two agent radii apart.
    const float apart = 2.0f * eng::Navigation::Settings().agentRadius;
    if (!(waves_.XSpacing >= apart) || !(waves_.YSpacing >= apart))
      Add(fmt::format("{}: XSpacing and YSpacing must be at least {} m", kWaves, apart));
    // At a width of 0 the allowed X range would be 0 to -1, and CheckTables would report every
    // cell.
    if (waves_.MaxWidth < 1) Add(fmt::format("{}: MaxWidth must be at least 1", kWaves));
  }

  // The battlefield's navigation mesh, for cell positions.
  void BuildGround() {
    // The mesh is made from the battlefield that stands in the world, so that is built first. If
    // the build fails, the run goes on and later position checks may fail in its wake.
    content::BuildBattlefield();
    if (!eng::Navigation::Build()) Add("content/Battlefield.cpp: the battlefield builds no navigation mesh");
  }

  // The castle as "GamePlay" and "GameVisuals" build it: one gate with pieces that can fall, the
  // body the enemies' smash finds, a point inside on the ground, walls that can break, and a model
  // for every castle level.
  void CheckCastle() {
    constexpr const char* kCastle = "content/Castle.cpp";
    // The castle is built within one build step and inspected after EndBuild. The castle visuals
    // further down are inspected before theirs ends, for the reason given there.
    eng::World::BeginBuild();
    content::BuildCastle();
    eng::World::EndBuild();

    const std::vector<eng::GameObject*> doors = eng::FindGameObjectsWithTag("Door");
    if (doors.size() != 1) {
      Add(fmt::format("{}: {} objects tagged \"Door\"; the castle takes its gate from exactly one", kCastle,
                      doors.size()));
    } else {
      int pieces = 0;
      // Only direct children count as pieces; a rigid body deeper in the gate would not be seen.
      for (eng::GameObject* piece : doors[0]->children())
        pieces += piece->GetComponent<eng::Rigidbody>() ? 1 : 0;
      if (pieces == 0)
        Add(fmt::format("{}: the gate \"{}\" has no piece with a rigid body", kCastle, doors[0]->name));
    }
    const std::vector<eng::Collider*> colliders = eng::FindObjectsOfType<eng::Collider>();
    if (std::none_of(colliders.begin(), colliders.end(),
                     [](const eng::Collider* c) { return c->tag() == "Castle" && !c->isTrigger; }))
      Add(fmt::format("{}: no solid collider tagged \"Castle\" for the enemies' smash to find", kCastle));

    const CastleContoller* castle = eng::FindObjectOfType<CastleContoller>();
    if (!castle) {
      Add(fmt::format("{}: no CastleContoller", kCastle));
    } else {
      if (!castle->DoorVCam) Add(fmt::format("{}: the castle has no door camera", kCastle));
      glm::vec3 nearest{0.0f};
      const eng::GameObject* inside = castle->IndoorPoint.Get();
      const glm::vec3 at = inside ? inside->transform().position() : glm::vec3(0.0f);
      // The tests rely on their order: the position means something only if the point exists, and
      // the nearest ground point only if sampling succeeded. The distance is taken in x and z, so
      // a point above or below the ground passes if it is within 0.05 sideways.
      if (!inside || !eng::Navigation::SamplePosition(at, &nearest) ||
          glm::distance(glm::vec2(nearest.x, nearest.z), glm::vec2(at.x, at.z)) >= 0.05f)
        Add(fmt::format("{}: the castle's IndoorPoint is missing or off the walkable ground", kCastle));
    }

    const std::vector<BreakableWalls*> walls = eng::FindObjectsOfType<BreakableWalls>();
    if (walls.empty()) Add(fmt::format("{}: no BreakableWalls", kCastle));
    for (std::size_t i = 0; i < walls.size(); ++i) {
      const BreakableWalls& wall = *walls[i];
      const std::string where =
          fmt::format("{}: BreakableWalls[{}] \"{}\"", kCastle, i, wall.gameObject()->name);
      // The collider has to be on the wall object itself; those of its bricks do not count here.
      const eng::Collider* own = wall.gameObject()->GetComponent<eng::Collider>();
      if (!own || own->isTrigger) Add(where + ": no solid collider for the units to walk into");
      if (wall.gameObject()->tag != "BreakableWalls") Add(where + ": not tagged \"BreakableWalls\"");
      // One empty reference among the bricks is enough to fail the wall, and so is an empty list.
      if (wall.Walls.empty() ||
          std::any_of(wall.Walls.begin(), wall.Walls.end(), [](const auto& b) { return !b; }))
        Add(where + ": no bricks, or a brick without its rigid body");
      if (wall.UpgradeHealthValue.empty()) Add(where + ": UpgradeHealthValue is empty");
      if (!(wall.TotalHealth > 0.0f)) Add(where + ": TotalHealth must be above 0");
    }

    content::BuildBattleScenery();
    eng::World::BeginBuild();  // read before the handler's Awake, which removes it without a castle level
    content::BuildCastleVisuals();
    const CastleVisualHandler* visuals = eng::FindObjectOfType<CastleVisualHandler>(true);
    if (!visuals || visuals->Castles.empty()) {
      Add(fmt::format("{}: no castle model templates (CastleVisualHandler.Castles)", kCastle));
    } else {
      for (const std::string& name : visuals->Castles)
        if (!eng::Templates::Find(name))
          Add(fmt::format("{}: castle model template \"{}\" is not registered", kCastle, name));
    }
    // Ending the build lets the handler's Awake run, which may remove it, so the pointer to it
    // must not be used past this line.
    eng::World::EndBuild();
  }

  // Cells on the ground of the battlefield that reach the castle; positions are checked once.
  void CheckPosition(glm::vec3 position, const std::string& where) {
    // Height is not part of the key, which suits the callers here as they pass 0. Formations
    // repeat the same cells in wave after wave, so remembering the answer saves many path
    // searches.
    const auto key = std::make_pair(position.x, position.z);
    auto known = positions_.find(key);
    if (known == positions_.end()) {
      glm::vec3 nearest{0.0f};
      bool ok = eng::Navigation::SamplePosition(position, &nearest) &&
                glm::distance(glm::vec2(nearest.x, nearest.z), glm::vec2(position.x, position.z)) < 0.05f;
      if (ok) {
        // A castle out of reach gives a path to the nearest reachable point, shorter than the
        // straight line.
        const glm::vec3 castle{0.0f, 0.0f, content::battlefield::kCastleRoomFront};
        // If the castle is 20 away in a straight line, a path of 19.9 or more counts as arriving,
        // since no real path can be shorter than the line. A path of 12 ended at some nearer
        // point. The 0.1 allows for rounding and for a small shift of the end points.
        ok = eng::Navigation::PathLength(position, castle) >= glm::distance(position, castle) - 0.1f;
      }
      known = positions_.emplace(key, ok).first;
    }
    // Only the calculation is shared. A bad position is reported again for each cell that uses it,
    // with that cell's own place in the file.
    if (!known->second)
      Add(fmt::format(
          "{}: stands at ({}, {}), off the battlefield's walkable ground or cut off from the castle", where,
          position.x, position.z));
  }

  // Where the table plays: the start positions of the modes whose lists reach it.
  std::map<const WaveDataSO*, std::set<std::pair<float, float>>> Starts() const {
    // Keyed by table, so one that is listed several times is checked once. The inner set merges
    // equal starts and keeps different ones: a table used by both modes gets both of theirs.
    std::map<const WaveDataSO*, std::set<std::pair<float, float>>> starts;
    const auto add = [&](const Table& t, glm::vec3 start) {
      // Empty slots are dropped here, so those who loop over the result need no null test.
      if (t) starts[t.get()].insert({start.x, start.z});
    };
    for (const Table& t : waves_._WaveDefinitions) add(t, waves_.StartPosition);
    for (const Table& t : waves_._SkardenWaveDefinitions) add(t, waves_.SkardenStartPosition);
    add(waves_._tutorialWave, waves_.StartPosition);
    add(waves_._skardenTutorialWave, waves_.SkardenStartPosition);
    add(waves_._DebugWave, waves_.StartPosition);
    add(waves_._DebugWave, waves_.SkardenStartPosition);
    return starts;
  }

  // Returns a copy of the list with the tutorial table at its end. An empty tutorial slot adds
  // nothing, while the entries of the list are taken over as they are.
  std::vector<Table> TablesOf(const std::vector<Table>& list, const Table& tutorial) const {
    std::vector<Table> out = list;
    if (tutorial) out.push_back(tutorial);
    return out;
  }

  void CheckTables() {
    const std::vector<EnemyConfig> builtIn = EnemiesConfiguration::BuiltInConfigs();
    // Stat rows are matched to kinds by name. The wave-level lists are held against the rows of
    // the enemy file, the other lists against the built-in rows.
    const auto rowIn = [](const std::vector<EnemyConfig>& rows, std::string_view kind) {
      return std::any_of(rows.begin(), rows.end(), [&](const EnemyConfig& r) { return r.Name == kind; });
    };
    std::set<const WaveDataSO*> revamp, waveLevel;
    for (const Table& t : TablesOf(waves_._WaveDefinitions, waves_._tutorialWave)) revamp.insert(t.get());
    for (const Table& t : TablesOf(waves_._SkardenWaveDefinitions, waves_._skardenTutorialWave))
      waveLevel.insert(t.get());
    if (waves_._DebugWave) {  // plays in every mode
      revamp.insert(waves_._DebugWave.get());
      waveLevel.insert(waves_._DebugWave.get());
    }

    // The column that stands on the start position. With a width of 7 it is 3, so X 0 to 6 lies 3
    // columns to one side up to 3 to the other; a width of 8 gives 4, and X 0 to 7 lies from -4 to
    // 3.
    const int centre = waves_.MaxWidth / 2;
    std::set<std::pair<std::string_view, bool>> unmatched;  // kinds without stats, by mode
    for (const auto& [table, starts] : Starts()) {
      const std::string where = fmt::format("{}: Tables.{}", kWaves, table->name);
      if (table->TimedWaves && !(table->WaveTimer > 0.0f))
        Add(fmt::format("{}: a timed table needs a WaveTimer above 0", where));
      for (int w = 0; w < table->TotalWaves(); ++w) {
        const auto& cells = table->_waveDefinitions[static_cast<std::size_t>(w)]._CellDefinitions;
        // Starts empty for each wave, so the same cell may be used again in the next one.
        std::set<std::pair<int, int>> taken;
        for (std::size_t c = 0; c < cells.size(); ++c) {
          const CellDefinition& cell = cells[c];
          const std::string at = fmt::format("{}._waveDefinitions[{}][{}] ({} at {}, {})", where, w, c,
                                             cell.Name, cell.X, cell.Y);
          if (!taken.insert({cell.X, cell.Y}).second) Add(at + ": another unit of the wave stands there");
          if (cell.X < 0 || cell.X >= waves_.MaxWidth || cell.Y < 0)
            Add(fmt::format("{}: outside the grid (X 0 to {}, Y from 0)", at, waves_.MaxWidth - 1));
          // The cell must be good from every start the table is played from. Rows go towards
          // smaller z: with a YSpacing of 2, row 3 stands 6 behind the start.
          for (const auto& [x, z] : starts)
            CheckPosition({x + waves_.XSpacing * static_cast<float>(cell.X - centre), 0.0f,
                           z - waves_.YSpacing * static_cast<float>(cell.Y)},
                          at);
          const EnemyDefinition* kind =
              enemies_.EnemyData ? enemies_.EnemyData->FindEnemyDefinition(cell.Name) : nullptr;
          if (!kind) continue;  // the reader reported it
          const std::string_view name = EnemyTypeName(kind->EnemyType);
          // Once per kind and mode, at its first cell.
          if (waveLevel.count(table) && !rowIn(enemies_.SkardenEnemiesConfig, name) &&
              unmatched.insert({name, true}).second)
            Add(fmt::format("{}: {} has no stat row in {} SkardenEnemiesConfig", at, name, kEnemies));
          // The insert comes last in the condition, so a kind is marked only when its stats really
          // are missing. The flag keeps the modes apart: a kind without stats in either is
          // reported once for each.
          if (revamp.count(table) && !rowIn(builtIn, name) && unmatched.insert({name, false}).second)
            Add(fmt::format("{}: {} has no built-in stats", at, name));
        }
      }
    }
  }

  // Half the width and depth a unit of the kind covers on the ground, as its template is drawn
  // at the scale the mode's stats give it; nullopt without a template.
  std::optional<glm::vec2> Footprint(const EnemyDefinition& kind, bool waveLevel) {
    // The mode belongs to the key because the two sets of stats may scale the same kind
    // differently.
    const auto key = std::make_pair(kind.EnemyType, waveLevel);
    if (auto known = footprints_.find(key); known != footprints_.end()) return known->second;
    std::optional<glm::vec2> half;
    const std::vector<EnemyConfig> rows =
        waveLevel ? enemies_.SkardenEnemiesConfig : EnemiesConfiguration::BuiltInConfigs();
    // The first row of that name is the one used, in line with the message of CheckStats on double
    // rows.
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const EnemyConfig& r) {
      return r.Name == EnemyTypeName(kind.EnemyType);
    });
    if (const eng::Template* t = eng::Templates::Find(kind.EnemyTemplate)) {
      eng::GameObject* unit = eng::Instantiate(*t);
      // Without a stat row the unit keeps the scale of its template. The scale has to be set
      // before the bounds are read.
      if (row != rows.end()) unit->transform().localScale = glm::vec3(row->ScaleModifier);
      glm::vec2 extent{0.0f};
      // Walks the unit and everything under it with a list of open objects instead of recursion.
      // Skipping an inactive object also skips its children, as they are never put on the list.
      std::vector<eng::GameObject*> open{unit};
      while (!open.empty()) {
        eng::GameObject* go = open.back();
        open.pop_back();
        if (!go->activeSelf()) continue;  // not drawn (a boss's spawn group waiting under it)
        if (const auto* r = go->GetComponent<eng::Renderer>()) {
          const eng::Bounds b = r->bounds();
          // Takes the farthest reach from the origin on each axis, not half the size. Bounds from
          // -0.4 to 0.9 in x give 0.9, so a model that sits off its centre is treated as equally
          // wide on both sides.
          extent = glm::max(
              extent, glm::max(glm::abs(glm::vec2(b.min.x, b.min.z)), glm::abs(glm::vec2(b.max.x, b.max.z))));
        }
        open.insert(open.end(), go->children().begin(), go->children().end());
      }
      eng::World::Destroy(unit);
      half = extent;
    }
    // A missing template is remembered as well, as nullopt, so it is not looked up again for every
    // cell.
    footprints_[key] = half;
    return half;
  }

  // Units of a wave that stand inside each other as they are drawn (balloons float above the
  // walkers and are compared among themselves). Once per wave, at its first such pair.
  void CheckOverlaps() {
    std::set<const WaveDataSO*> waveLevel;
    for (const Table& t : TablesOf(waves_._SkardenWaveDefinitions, waves_._skardenTutorialWave))
      waveLevel.insert(t.get());
    std::set<const WaveDataSO*> seen;
    const auto all = {TablesOf(waves_._WaveDefinitions, waves_._tutorialWave),
                      TablesOf(waves_._SkardenWaveDefinitions, waves_._skardenTutorialWave)};
    for (const std::vector<Table>& list : all) {
      for (const Table& table : list) {
        if (!table || !seen.insert(table.get()).second) continue;
        // A table found in both modes' lists is compared only once, and then at the wave-level
        // scale.
        const bool skarden = waveLevel.count(table.get()) > 0;
        for (int w = 0; w < table->TotalWaves(); ++w) {
          const auto& cells = table->_waveDefinitions[static_cast<std::size_t>(w)]._CellDefinitions;
          struct Placed {
            glm::vec2 at, half;
            bool air;
          };
          // One entry for each cell, empty where the kind or its template is unknown. Skipping
          // those instead would shift the indices, and the message would name the wrong cells.
          std::vector<std::optional<Placed>> placed;
          for (const CellDefinition& cell : cells) {
            const EnemyDefinition* kind =
                enemies_.EnemyData ? enemies_.EnemyData->FindEnemyDefinition(cell.Name) : nullptr;
            const std::optional<glm::vec2> half = kind ? Footprint(*kind, skarden) : std::nullopt;
            if (!kind || !half) {
              placed.emplace_back();
              continue;
            }
            // Start position and centre column are left out: they move all units of a wave alike
            // and cancel out in the distances below.
            placed.push_back(Placed{
                {waves_.XSpacing * static_cast<float>(cell.X), -waves_.YSpacing * static_cast<float>(cell.Y)},
                *half,
                kind->EnemyType == EnemyType::Baloon});
          }
          bool reported = false;
          for (std::size_t a = 0; a < placed.size() && !reported; ++a)
            for (std::size_t b = a + 1; b < placed.size() && !reported; ++b) {
              if (!placed[a] || !placed[b] || placed[a]->air != placed[b]->air) continue;
              // The free space between two units on each axis. Centres 1.0 apart with half widths
              // of 0.6 each give 1.0 - 1.2 = -0.2. They overlap only if both axes are below 0;
              // units that just touch have 0 and pass.
              const glm::vec2 gap =
                  glm::abs(placed[a]->at - placed[b]->at) - (placed[a]->half + placed[b]->half);
              if (gap.x < 0.0f && gap.y < 0.0f) {
                const auto name = [&](std::size_t i) {
                  return fmt::format("[{}] ({} at {}, {})", i, cells[i].Name, cells[i].X, cells[i].Y);
                };
                Add(fmt::format("{}: Tables.{}._waveDefinitions[{}]: {} and {} stand inside each other",
                                kWaves, table->name, w, name(a), name(b)));
                // Ends both loops, so a crowded wave gives one line instead of one for each pair.
                reported = true;
              }
            }
        }
      }
    }
  }

  // A cell whose name is unknown counts as no boss.
  bool HasBoss(const WaveDefinition& wave) const {
    return std::any_of(wave._CellDefinitions.begin(), wave._CellDefinitions.end(),
                       [&](const CellDefinition& c) {
                         const EnemyDefinition* d =
                             enemies_.EnemyData ? enemies_.EnemyData->FindEnemyDefinition(c.Name) : nullptr;
                         return d && IsBoss(d->EnemyType);
                       });
  }

  // The wave-level mode announces "BOSS!" on the waves whose index (waves released before)
  // leaves 4 after division by the mystery prize rate (by default 5: the 5th, 10th, ... wave):
  // those waves bring a boss, and bosses come on no other.
  void CheckBossWaves(const WaveDataSO& table) {
    // Read from a config in its default state, so the check follows the default rate when that is
    // changed in the code.
    const int rate = UpgradebaleCardsConfig{}.MysteryPrizeRate;
    for (int w = 0; w < table.TotalWaves(); ++w) {
      // The first test also keeps a rate of 0 out of the division. At a rate of 5 the banner falls
      // on indices 4, 9 and 14; at 4 or less the remainder never reaches 4, so no wave would have
      // one.
      const bool banner = rate > 0 && w % rate == 4;
      const bool boss = HasBoss(table._waveDefinitions[static_cast<std::size_t>(w)]);
      const std::string where = fmt::format("{}: Tables.{}._waveDefinitions[{}]", kWaves, table.name, w);
      if (banner && !boss) Add(where + ": no boss on a \"BOSS!\" wave");
      if (!banner && boss) Add(where + ": a boss on a wave without the \"BOSS!\" banner");
    }
  }

  void CheckWaveLevelList() {
    const auto& list = waves_._SkardenWaveDefinitions;
    bool anyLong = false;
    // The list may name a table more than once. Its length is judged at each index, as the index
    // decides the rule, but its boss waves only the first time.
    std::set<const WaveDataSO*> checked;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const WaveDataSO& table = *list[i];
      anyLong = anyLong || table.TotalWaves() >= kLongTableWaves;
      // A table of 14 waves is reported at index 10 but not at index 9.
      if (static_cast<int>(i) >= kFirstLongTable && table.TotalWaves() < kLongTableWaves)
        Add(fmt::format("{}: _SkardenWaveDefinitions[{}] ({}): {} waves; from table {} on at least {}",
                        kWaves, i, table.name, table.TotalWaves(), kFirstLongTable, kLongTableWaves));
      if (checked.insert(&table).second) CheckBossWaves(table);
    }
    // An empty list ends up here as well.
    if (!anyLong)
      Add(fmt::format(
          "{}: _SkardenWaveDefinitions holds no table of {} or more waves, so its levels cannot go "
          "round it",
          kWaves, kLongTableWaves));
  }

  void CheckOnboarding() {
    const auto check = [&](const Table& t, const char* slot, bool waveLevel) {
      if (!t) {
        Add(fmt::format("{}: {} names no playable table", kWaves, slot));
        return;
      }
      // For the other mode it is enough that the slot holds a table.
      if (!waveLevel) return;
      if (t->TimedWaves || t->TotalWaves() < 2 || t->TotalWaves() > 3)
        Add(fmt::format("{}: {} ({}): the first battle is an untimed table of 2 or 3 waves", kWaves, slot,
                        t->name));
      // The first battle should end before index 4, the first banner wave at the default rate, so
      // for a table of the right length this means no boss at all.
      CheckBossWaves(*t);
    };
    check(waves_._tutorialWave, "_tutorialWave", false);
    check(waves_._skardenTutorialWave, "_skardenTutorialWave", true);
  }

  void BuildTurretAndCheck() {
    // BuildTurret needs an object to work with, so a bare one is made for it and removed again at
    // the end, whether or not a turret came out.
    eng::GameObject* flow = eng::World::Create("GameManager");
    content::BuildTurret(*flow);
    const Gun* gun = eng::FindObjectOfType<Gun>();
    if (!gun) {
      Add("content/Turret.cpp: builds no turret");
    } else {
      // CheckTurret reads the live gun, so the gun's object may be destroyed only after it has
      // returned.
      for (std::string& problem : CheckTurret(*gun)) Add(std::move(problem));
      eng::World::Destroy(gun->gameObject());
    }
    eng::World::Destroy(flow);
  }

  fs::path assets_;
  levels::EnemiesContent enemies_;
  levels::WavesContent waves_;
  // Answers of CheckPosition by x and z. They hold for the mesh built by BuildGround and would be
  // stale after another build.
  std::map<std::pair<float, float>, bool> positions_;
  // Results of Footprint by kind and mode, with true for the wave-level mode.
  std::map<std::pair<EnemyType, bool>, std::optional<glm::vec2>> footprints_;
  std::vector<std::string> problems_;
  // Pairs of template and kind that CheckWalker has taken up, entered before the unit is built, so
  // a failed build is not tried twice.
  std::set<std::string> checkedWalkers_;
};

}  // namespace

// Each call has its own Checker, so no cached answer or problem carries over from one folder to
// the next.
std::vector<std::string> CheckContent(const std::filesystem::path& assets) { return Checker(assets).Run(); }

// Looks at the gun as it is and builds one arrow from each template it names to read its settings.
// The gun is not changed, and each arrow is destroyed again before the next one is built.
std::vector<std::string> CheckTurret(const Gun& gun) {
  constexpr const char* kTurret = "content/Turret.cpp";
  std::vector<std::string> problems;
  const auto add = [&](std::string text) { problems.push_back(fmt::format("{}: {}", kTurret, text)); };
  const std::size_t arrows = gun.SuperArrow.size();
  // Every kind of arrow, by its index: the ordinary one and the four super arrows.
  if (arrows < static_cast<std::size_t>(content::kArrowKinds))
    add(fmt::format("SuperArrow holds {} arrows; every arrow index from 0 to {} needs one", arrows,
                    content::kArrowKinds - 1));
  // Goes over the arrows that are there even if there are too few, so one run shows all their
  // faults.
  for (std::size_t i = 0; i < arrows; ++i) {
    const std::string& name = gun.SuperArrow[i];
    const eng::Template* t = eng::Templates::Find(name);
    if (!t) {
      add(fmt::format("SuperArrow[{}]: no template named \"{}\" is registered", i, name));
      // Nothing can be built without a template, but the remaining indices are still checked.
      continue;
    }
    eng::GameObject* arrow = eng::Instantiate(*t);
    const Round* round = arrow->GetComponent<Round>();
    if (!round) {
      add(fmt::format("SuperArrow[{}] ({}): the template has no Round", i, name));
    } else {
      // The index picks the arrow, so the order of the list has to follow the values of the enum:
      // the arrow at index 2 must have the arrowType of value 2.
      if (static_cast<std::size_t>(round->arrowType) != i)
        add(fmt::format("SuperArrow[{}] ({}): its arrowType is {}, not the kind of its index", i, name,
                        static_cast<int>(round->arrowType)));
      // Only these three kinds need a radius and a layer mask; the others pass without them.
      const bool area = round->arrowType == Round::ArrowType::Firring ||
                        round->arrowType == Round::ArrowType::Multi ||
                        round->arrowType == Round::ArrowType::TNT;
      if (area && (!(round->ExplosionRadius > 0.0f) || round->EnemiesLayerMask == 0))
        add(
            fmt::format("SuperArrow[{}] ({}): an area arrow needs an ExplosionRadius above 0 and an "
                        "EnemiesLayerMask",
                        i, name));
    }
    eng::World::Destroy(arrow);
  }
  // Checks a list that runs parallel to SuperArrow. It may be longer but not shorter: with five
  // arrows, four entries are reported. The optional test for values above 0 starts at index 1, so
  // the ordinary arrow's entry may be 0.
  const auto list = [&](const char* field, const std::vector<float>& values, bool positiveFromOne) {
    if (values.size() < arrows)
      add(fmt::format("{} holds {} entries; SuperArrow has {} arrow indices", field, values.size(), arrows));
    for (std::size_t i = 1; positiveFromOne && i < values.size(); ++i)
      if (!(values[i] > 0.0f)) add(fmt::format("{}[{}] must be above 0", field, i));
  };
  list("PowerLimit", gun.PowerLimit, false);
  list("TimeForSuperpower", gun.TimeForSuperpower, true);
  list("SuperFirerate", gun.SuperFirerate, true);
  // The first entry is tested on its own because the call for this list asks for no positive
  // values. An empty list is let through here, as the length check has already reported it if
  // there are any arrows.
  if (!(gun.PowerLimit.empty() || gun.PowerLimit[0] > 0.0f))
    add("PowerLimit[0] must be above 0: it fills the gauge");
  if (!gun.Pooler) add("the turret has no arrow pool (Pooler)");
  // The mask holds one bit per layer, at the position given by the layer's number: layer 3 would
  // be bit value 8. Other layers may be set too, only the enemies' bit is required.
  if ((gun.mask & (1u << content::battlefield::kEnemyLayer)) == 0)
    add("mask does not reach the enemy layer: the aim ray would pass through every unit");
  return problems;
}

}  // namespace contentcheck
