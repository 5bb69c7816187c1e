/*
 * Builds a level from its layout file in a scene of its own, tests it the way racers would meet
 * it, and collects what is wrong in a report. CheckFile loads the file, copies its counts and
 * compares its name with its layout number, then hands over to Check. Check builds the level, adds
 * the walls and coin grounds, casts the racers' rays against it and last tests the navigation
 * mesh. The casts come first because the mesh part switches the coin grounds off. Most problems
 * are noted and the check goes on; a file that does not load, a level that does not build or a
 * mesh that does not build ends it early.
 */
#include "tools/levels/LevelChecker.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <set>

#include "game/level/BridgeController.h"
#include "game/level/LastStage.h"
#include "game/level/Level.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelLayout.h"
#include "game/level/ScrollMaterialOffset.h"
#include "game/level/Stage.h"
#include "platform/core/Counted.h"
#include "platform/navigation/NavLink.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavPath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace br {

namespace {

// The racers' probes, as the character code runs them.
constexpr float kRayLift = 0.25f;
// The ray starts 0.25 above the feet, so it reaches 1.00 below them.
constexpr float kRayLength = 1.25f;
constexpr float kProbeRadius = 0.2f;
// The sphere's centre starts 0.2 ahead of the feet and travels 0.3; with its radius of 0.2 the
// probe touches things up to 0.7 ahead.
constexpr float kProbeStart = 0.2f;
constexpr float kProbeLength = 0.3f;

// Two decimals for messages; snprintf cuts text that would not fit the buffer.
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}
std::string Point(Vec3 p) {
    return std::string("(").append(Num(p.x)).append(", ").append(Num(p.y)).append(", ").append(Num(p.z)).append(")");
}

// Checks one layout once. It keeps references to the layout and the report, so both must outlive
// it. Run sets _level and _coinGrounds, which the other methods use without testing them.
class Check {
public:
    Check(const LevelLayout& layout, LevelCheckReport& report) : _l(layout), _r(report) {}

    void Run() {
        SceneObject& holder = _scene.CreateObject("LevelParent");
        std::string error;
        _level = LevelBuilder::Build(_scene, _l, &holder, {}, error, _r.file);
        // Without a level there is nothing to probe, so the builder's error is all this run adds
        // to the report.
        if (!_level) {
            _r.problems.push_back(error);
            return;
        }
        _scene.FinishAssembly();
        // What Level.Init adds that shapes the ground: the walls of the levels that have them
        // (walls only ever narrow the way, so checking with them is the stricter case) and the
        // coin grounds, shown as after a win.
        const auto& stages = StageObjects();
        for (Stage* s : stages)
            if (s->wallPrefab.Valid()) s->wallPrefab.Instantiate(_scene, s->wallsParent);
        LastStage* last = _level->lastStage;
        // Kept for both parts that follow: Probes casts against these grounds, and Navigation
        // switches them off.
        _coinGrounds = &last->coinGroundsPrefab.Instantiate(_scene, &last->Object());
        // Comes after the last object is placed and before the first cast. Anything else
        // instantiated for the probes belongs above this line.
        if (PhysicsWorld* world = _scene.GetSystem<PhysicsWorld>()) world->SyncTransforms();

        Probes();
        Navigation();
    }

private:
    // The path names the place in the layout, such as stages[0].gates[1]. Fail only records, so
    // the caller decides whether to go on.
    void Fail(const std::string& path, const std::string& message) {
        _r.problems.push_back(LevelIssue{path, message}.Format(_r.file));
    }

    // Keeps the order of the children and skips those without a Stage. Callers use the result with
    // the layout's stage index, so both orders must agree.
    std::vector<Stage*> StageObjects() const {
        std::vector<Stage*> out;
        for (SceneObject* c : _level->stagesParent->Children())
            if (Stage* s = c->GetComponent<Stage>()) out.push_back(s);
        return out;
    }

    // The ground ray of a racer whose feet are at `feet`: what it finds first, if anything.
    SceneObject* GroundRay(Vec3 feet) {
        // Starting above the feet lets the ray find a surface that lies level with them or
        // slightly higher. Only the first hit counts, so something lying over the floor hides it.
        RaycastHit hit;
        if (!Physics::Raycast(_scene, feet + Vec3{0.0f, kRayLift, 0.0f}, {0.0f, -1.0f, 0.0f}, kRayLength, hit))
            return nullptr;
        return hit.object;
    }

    // The forward probe of a racer at `feet` facing `dir`: does it touch `target`?
    bool ProbeTouches(Vec3 feet, Vec3 dir, const SceneObject* target) {
        // Looks through all hits, so the target may stand behind something else. _hits is shared
        // with the tag probe below, so a result must be used before the next cast.
        Physics::SphereCastAll(_scene, feet + dir * kProbeStart, kProbeRadius, dir, kProbeLength, _hits, true);
        for (const RaycastHit& h : _hits)
            if (h.object == target) return true;
        return false;
    }

    // The same sweep, but any object with the tag will do, whichever one it is.
    bool ProbeTouchesTag(Vec3 feet, Vec3 dir, std::string_view tag) {
        Physics::SphereCastAll(_scene, feet + dir * kProbeStart, kProbeRadius, dir, kProbeLength, _hits, true);
        for (const RaycastHit& h : _hits)
            if (h.object && h.object->CompareTag(tag)) return true;
        return false;
    }

    // Needs the tag and the right parent, so the floor of another stage does not count. Null gives
    // false, so a ray's result can be passed straight in.
    static bool OnGroundOf(const SceneObject* o, const SceneObject* stageOrLast) {
        return o && o->CompareTag("Ground") && o->IsChildOf(*stageOrLast);
    }

    // Steps, ramp, foot and top of one bridge as the racers meet them.
    void BridgeProbes(const BridgeLayout& b, const BridgeController& bridge, const SceneObject* from,
                      const SceneObject* to, const std::string& path) {
        const auto& steps = bridge.bridgeStepParent->Children();
        Vec3 dir = b.Direction(), side = b.Side();
        // The code below uses the step number as the child index, so a different count ends this
        // bridge's check.
        if (steps.size() != static_cast<std::size_t>(b.steps)) {
            Fail(path, "built " + Counted(steps.size(), "step") + " instead of " + std::to_string(b.steps));
            return;
        }
        // Stands 0.3 before the bridge; the forward probe reaches 0.7, so it gets 0.4 past the
        // start. A null stage, as the coin ground bridges pass, leaves out the floor test.
        Vec3 foot = b.start - dir * 0.3f;
        if (from && !OnGroundOf(GroundRay(foot), from))
            Fail(path, "the ground ray finds no floor of its stage in front of the bridge at " + Point(foot));
        if (!ProbeTouches(foot, dir, steps[0])) Fail(path, "the forward probe at its foot misses step 0");
        // The outer samples run 0.35 inside each edge: a bridge 2 wide is tested at -0.65, 0 and
        // 0.65.
        float sideOffset = b.width * 0.5f - 0.35f;
        for (int i = 0; i < b.steps; ++i) {
            // Nine points a step: near its front, middle and back, each at the left, centre and
            // right.
            for (float f : {0.1f, 0.5f, 0.9f})
                for (float s : {-sideOffset, 0.0f, sideOffset}) {
                    // The feet follow a straight slope, not the stair shape. With depth 0.4 and
                    // rise 0.2, the middle of step 2 is 1.0 along and 0.5 up, plus 0.02 to stay
                    // just above the surface.
                    float along = (static_cast<float>(i) + f) * b.depth;
                    Vec3 feet = b.start + dir * along + side * s + Vec3{0.0f, along / b.depth * b.rise + 0.02f, 0.0f};
                    SceneObject* found = GroundRay(feet);
                    // It has to be this very step; a neighbour or the floor counts as a miss. The
                    // first miss ends the bridge's check, so one misplaced bridge does not fill
                    // the report with a message for each point.
                    if (found != steps[static_cast<std::size_t>(i)]) {
                        Fail(path,
                             "the ground ray at " + Point(feet) + " finds " +
                                 (found ? "\"" + found->Name() + "\" (" + found->Tag() + ")" : std::string("nothing")) +
                                 " instead of step " + std::to_string(i));
                        return;
                    }
                }
            // From 0.9 of the way over a step, the probe must touch the next one. The last step
            // has no next, so it is left out here.
            if (i + 1 < b.steps) {
                float along = (static_cast<float>(i) + 0.9f) * b.depth;
                Vec3 feet = b.start + dir * along + Vec3{0.0f, along / b.depth * b.rise + 0.02f, 0.0f};
                if (!ProbeTouches(feet, dir, steps[static_cast<std::size_t>(i + 1)])) {
                    Fail(path,
                         "the forward probe on step " + std::to_string(i) + " misses step " + std::to_string(i + 1));
                    return;
                }
            }
        }
        // Stands 0.4 beyond the top, where the ground must belong to the stage the bridge leads
        // to.
        Vec3 arrive = b.Top() + dir * 0.4f;
        if (to && !OnGroundOf(GroundRay(arrive), to))
            Fail(path, "the ground ray finds no floor of the next stage at its top " + Point(arrive));
    }

    void Probes() {
        // Layout entries and built objects are paired by index throughout: stage i, and bridge k
        // within it. A builder that changed the order of the children would have the wrong pairs
        // compared here.
        auto stages = StageObjects();
        const SceneObject* last = &_level->lastStage->Object();
        for (std::size_t i = 0; i < _l.stages.size(); ++i) {
            const StageLayout& s = _l.stages[i];
            const SceneObject* stage = &stages[i]->Object();
            // The bridges of the top stage lead to the last stage, which is not among the stage
            // objects.
            const SceneObject* next = i + 1 < stages.size() ? &stages[i + 1]->Object() : last;
            std::string sp = "stages[" + std::to_string(i) + "]";
            for (std::size_t k = 0; k < s.brickPoints.size(); ++k)
                if (!OnGroundOf(GroundRay(s.brickPoints[k]), stage))
                    Fail(sp + ".brickPoints[" + std::to_string(k) + "]", "the ground ray finds no floor of its stage");
            const auto& bridges = stages[i]->bridgesParent->Children();
            for (std::size_t k = 0; k < s.bridges.size(); ++k)
                BridgeProbes(s.bridges[k], *bridges[k]->GetComponent<BridgeController>(), stage, next,
                             sp + ".bridges[" + std::to_string(k) + "]");
            for (std::size_t k = 0; k < s.gates.size(); ++k) {
                const GateLayout& g = s.gates[k];
                // The gate's facing, turned by its yaw. Each gate is probed from both sides, 0.6
                // away and looking back at it: d = 1 starts behind it and faces along n, d = -1
                // starts in front and faces the other way. The probe reaches 0.7, which leaves 0.1
                // to spare.
                Vec3 n = math::Euler(0.0f, g.yaw, 0.0f) * math::kForward;
                for (float d : {-1.0f, 1.0f})
                    if (!ProbeTouchesTag(g.position - n * (0.6f * d), n * d, "BrickGate"))
                        Fail(sp + ".gates[" + std::to_string(k) + "]",
                             "the forward probe at foot height misses the gate");
            }
            for (std::size_t k = 0; k < s.props.size(); ++k) {
                const PropLayout& p = s.props[k];
                // Prop types outside this list have no pad to stand on and are skipped.
                const char* tag = p.type == PropType::Trampoline ? "Trampoline"
                    : p.type == PropType::Fan                    ? "Fan"
                    : p.type == PropType::Slide                  ? "Slide"
                    : p.type == PropType::Magnet                 ? "Magnet"
                                                                 : nullptr;
                if (!tag) continue;
                // The pad has to be the first thing under the prop's position; anything that
                // covers it is reported too.
                SceneObject* found = GroundRay(p.position);
                if (!found || !found->CompareTag(tag))
                    Fail(sp + ".props[" + std::to_string(k) + "]",
                         std::string("the ground ray finds no \"") + tag + "\" pad");
            }
        }
        // The racers' start points stand on the first stage.
        if (!stages.empty())
            for (Vec3 p : kRacerStartPoints)
                if (!OnGroundOf(GroundRay(p), &stages[0]->Object()))
                    Fail("stages[0].floors", "the ground ray finds no floor under the start point " + Point(p));
        // The top stage's bridges end on the last stage's edge.
        if (!_l.stages.empty()) {
            const StageLayout& top = _l.stages.back();
            for (std::size_t k = 0; k < top.bridges.size(); ++k) {
                const BridgeLayout& b = top.bridges[k];
                // The same 0.9 point that BridgeProbes uses, here on the last step: with 10 steps
                // it lies 9.9 depths along.
                float along = (static_cast<float>(b.steps) - 0.1f) * b.depth;
                Vec3 feet = b.start + b.Direction() * along + Vec3{0.0f, along / b.depth * b.rise + 0.02f, 0.0f};
                if (!ProbeTouchesTag(feet, b.Direction(), "LastStage"))
                    Fail("stages[" + std::to_string(_l.stages.size() - 1) + "].bridges[" + std::to_string(k) + "]",
                         "the forward probe on its top step misses the last stage's edge");
            }
        }
        // The winner's walk: its forward ray meets every coin ground at foot height.
        const auto& grounds = _coinGrounds->Find("Grounds")->Children();
        // Stops at the shorter of the two lists, so neither index runs past its end.
        for (std::size_t k = 0; k < _l.lastStage.coinGrounds.size() && k < grounds.size(); ++k) {
            const CoinGroundLayout& g = _l.lastStage.coinGrounds[k];
            std::string gp = "lastStage.coinGrounds[" + std::to_string(k) + "]";
            BridgeController* bridge = grounds[k]->GetComponentInChildren<BridgeController>(true);
            // The two nulls leave out the floor tests at both ends; the steps are still checked in
            // full.
            BridgeProbes(g.bridge, *bridge, nullptr, nullptr, gp + ".bridge");
            // Starts 0.05 before the bridge's top, at its height and on the first podium place's
            // x. The ray is 0.1 long, so it ends 0.05 past the top and meets only an edge that
            // really joins the bridge.
            Vec3 feet{_l.lastStage.podium[0].x, g.bridge.Top().y, g.bridge.Top().z - 0.05f};
            RaycastHit hit;
            if (!Physics::Raycast(_scene, feet, math::kForward, 0.1f, hit) || !hit.object->CompareTag("CoinGround"))
                Fail(gp, "the winner's forward ray does not meet the ground at " + Point(feet));
        }
        // A scrolling surface needs a renderer whose texture it moves.
        for (ScrollMaterialOffset* scroll : _scene.FindComponents<ScrollMaterialOffset>(true))
            if (!scroll->GetComponent<MeshRenderer>()) Fail(scroll->Object().Name(), "scrolls no renderer");
        // Falling off any floor ends somewhere: on another floor or in a death zone.
        for (std::size_t i = 0; i < _l.stages.size(); ++i)
            for (const FloorLayout& f : _l.stages[i].floors) {
                Vec3 c = f.Center();
                // One point off the middle of each side, 0.6 out: a floor from x = -4 to 4 is
                // tested at -4.6 and 4.6. The floor's min and max are flat points whose y is the
                // scene's z.
                for (Vec3 out : {Vec3{f.min.x - 0.6f, f.y, c.z}, Vec3{f.max.x + 0.6f, f.y, c.z},
                                 Vec3{c.x, f.y, f.min.y - 0.6f}, Vec3{c.x, f.y, f.max.y + 0.6f}}) {
                    RaycastHit hit;
                    if (!Physics::Raycast(_scene, out, {0.0f, -1.0f, 0.0f}, 1000.0f, hit))
                        Fail("stages[" + std::to_string(i) + "].floors",
                             "a fall beside the floor at " + Point(out) + " ends nowhere");
                }
            }
    }

    void Navigation() {
        // The coin grounds stay hidden during the race, so the racers' mesh leaves them out.
        _coinGrounds->SetActive(false);
        SceneObject& o = _scene.CreateObject("NavMesh");
        NavMeshSurface& surface = o.AddComponent<NavMeshSurface>();
        _scene.FlushCreated();
        // Only the build itself is timed, on a clock that does not jump when the system time is
        // set.
        auto t0 = std::chrono::steady_clock::now();
        bool built = surface.BuildNavMesh();
        auto t1 = std::chrono::steady_clock::now();
        _r.buildMilliseconds = std::chrono::duration<double, std::milli>(t1 - t0).count();
        // The counts are stored before the result is tested, so the report has them for a failed
        // build as well.
        _r.meshTriangles = surface.TriangleCount();
        _r.meshPolygons = surface.PolygonCount();
        // Stops here, since each query below needs the mesh and would only repeat this problem in
        // other words.
        if (!built) {
            Fail("(root)", "the navigation mesh does not build: " + surface.LastError());
            return;
        }
        // Ways are searched from the first start point alone; the others are just tested for lying
        // on the mesh.
        Vec3 start = kRacerStartPoints[0];
        Vec3 out;
        for (Vec3 p : kRacerStartPoints)
            if (!NavMesh::SamplePosition(_scene, p, 0.5f, out))
                Fail("stages[0].floors", "the start point " + Point(p) + " is off the navigation mesh");
        // Every link end on the mesh.
        auto links = _scene.FindComponents<NavLink>();
        for (NavLink* link : links)
            for (Vec3 end : {link->WorldStart(), link->WorldEnd()})
                if (!NavMesh::SamplePosition(_scene, end, 0.6f, out) || std::abs(out.y - end.y) > 0.5f)
                    Fail(LinkPath(*link), "link end " + Point(end) + " is off the navigation mesh");
        // Found links that the mesh did not take up are reported as one number: 6 found and 4
        // connected gives 2.
        if (surface.LinkCount() != static_cast<int>(links.size()))
            Fail("(root)",
                 std::to_string(links.size() - static_cast<std::size_t>(surface.LinkCount())) +
                     " navigation links did not connect to the mesh");
        // Every brick point, every bridge and the last stage reachable from the start.
        for (std::size_t i = 0; i < _l.stages.size(); ++i) {
            const StageLayout& s = _l.stages[i];
            std::string sp = "stages[" + std::to_string(i) + "]";
            for (std::size_t k = 0; k < s.brickPoints.size(); ++k)
                if (!NavMesh::IsReachable(_scene, start, s.brickPoints[k], 0.6f))
                    Fail(sp + ".brickPoints[" + std::to_string(k) + "]", "cannot be reached from the racers' start");
            for (std::size_t k = 0; k < s.bridges.size(); ++k) {
                const BridgeLayout& b = s.bridges[k];
                // Both ends lie 1.0 off the bridge, so the way has to cross the joins at foot and
                // top. The bridge is tried alone first and from the racers' start only if that
                // works, so the message tells a broken bridge from a broken way to it.
                Vec3 top = b.Top() + b.Direction() * 1.0f;
                if (!NavMesh::IsReachable(_scene, b.start - b.Direction() * 1.0f, top, 0.6f))
                    Fail(sp + ".bridges[" + std::to_string(k) + "]", "cannot be walked up on the navigation mesh");
                else if (!NavMesh::IsReachable(_scene, start, top, 0.6f))
                    Fail(sp + ".bridges[" + std::to_string(k) + "]",
                         "its top cannot be reached from the racers' start");
            }
        }
        // Aims 0.2 beyond the middle of the edge, with a wider tolerance than the 0.6 used above.
        Vec3 edge = _l.lastStage.Edge().Center() + math::kForward * 0.2f;
        if (!NavMesh::IsReachable(_scene, start, edge, 0.8f))
            Fail("lastStage", "cannot be reached from the racers' start");
    }

    // Finds the stage whose Props object is the link's parent and uses the link's place among its
    // siblings as the prop index. This holds while props are built in layout order. A link kept
    // anywhere else is reported by its object's name.
    std::string LinkPath(const NavLink& link) const {
        const SceneObject* o = &link.Object();
        for (std::size_t i = 0; i < _l.stages.size(); ++i) {
            const auto& props = StageObjects()[i]->Object().Find("Props");
            if (props && o->Parent() == props)
                return "stages[" + std::to_string(i) + "].props[" + std::to_string(o->SiblingIndex()) + "]";
        }
        return o->Name();
    }

    const LevelLayout& _l;
    LevelCheckReport& _r;
    Scene _scene;
    // Null until Run has built the level.
    Level* _level = nullptr;
    SceneObject* _coinGrounds = nullptr;
    // Hits of the latest sphere cast, shared by the two forward probes.
    std::vector<RaycastHit> _hits;
};

}   // namespace

// The path opens the file, while the label is what names it in the messages. The report is
// returned in every case; an empty problem list means that nothing was found.
LevelCheckReport LevelChecker::CheckFile(const std::string& path, const std::string& label) {
    LevelCheckReport report;
    report.file = label;
    LevelParseResult parsed = LoadLevelLayoutFile(path);
    // Issues are copied before Ok() is asked, so they reach the report whether or not the layout
    // can be used.
    for (const LevelIssue& issue : parsed.issues) report.problems.push_back(issue.Format(label));
    if (!parsed.Ok()) return report;
    // Refers into parsed, which therefore has to live until Check is done.
    const LevelLayout& layout = *parsed.layout;
    report.stages = static_cast<int>(layout.stages.size());
    report.brickPoints = layout.BrickPointCount();
    report.bridges = layout.BridgeCount();
    report.gates = layout.GateCount();
    report.props = layout.PropCount();

    std::string stem = std::filesystem::path(path).stem().string();
    // Only names of one to three digits are compared: 12.json must hold layout 12, and
    // level12.json is left alone. The empty test comes first because an empty name would pass the
    // digit test and make stoi throw; the size limit keeps the number within an int.
    if (!stem.empty() && stem.find_first_not_of("0123456789") == std::string::npos && stem.size() <= 3 &&
        std::stoi(stem) != layout.layout)
        report.problems.push_back(
            LevelIssue{"layout", "is " + std::to_string(layout.layout) + " but the file is " + stem + ".json"}.Format(
                label));
    // Runs even after a wrong layout number, so one pass shows both kinds of problem.
    Check(layout, report).Run();
    return report;
}

}   // namespace br
