// The checks of the action chain: every next-action and group name finds
// what it names, every action is reached from "FirstAction", every group is
// shown by a menu, and no registry tests loop among themselves.
#include <algorithm>

#include "actions/DetectProgramActions.h"
#include "checker/CheckerText.h"
#include "checker/MediumCheckerImpl.h"
#include "engine/PelmoraMain.h"
#include "platform/Text.h"

// Declared in checker/MediumModel.h: the fallback language's finding
// suggests with it too.
std::string NameHint(const std::string& target, const std::vector<std::string_view>& names, const char* what) {
  if (what)
    for (std::string_view name : names)
      if (AnsiSameText(name, target))
        return Concat({"; did you mean ", Quoted(name), "? ", what, " names are case-sensitive"});
  const std::string nearest = Nearest(target, names);
  return nearest.empty() ? std::string() : Concat({"; did you mean ", Quoted(nearest), "?"});
}

void TMediumChecker::Impl::CheckNext(const TNameRef& ref) {
  if (ref.Target == ExitActionName || Model.ActionByName.count(ref.Target)) return;
  if (!ref.Present) {
    Model.Warn(
        Finding::NoNextAction, ref.Line,
        Concat({"no ", ref.Key, ": the run ends here; write ", ref.Key, "=", ExitActionName, " to end it on purpose"}));
    return;
  }
  if (ref.Target.empty()) {
    Model.Warn(Finding::NoNextAction, ref.Line,
               Concat({ref.Key, " is empty: the run ends here; write ", ref.Key, "=", ExitActionName,
                       " to end it on purpose"}));
    return;
  }
  std::string hint;
  if (AnsiSameText(ref.Target, ExitActionName)) {
    hint = Concat({"; the end of the run is written exactly ", Quoted(ExitActionName)});
  } else {
    std::vector<std::string_view> names{ExitActionName};
    for (const TActionModel& action : Model.Actions)
      if (action.FirstOfName) names.push_back(action.Name);
    hint = NameHint(ref.Target, names, "Action");
  }
  Model.Fail(Finding::UnknownAction, ref.Line,
             Concat({ref.Key, " ", Quoted(ref.Target), " names no action: the run ends here", hint}));
}

void TMediumChecker::Impl::CheckGroupRef(const TNameRef& ref) {
  if (Model.GroupByName.count(ref.Target)) return;
  if (!ref.Present) {
    Model.Fail(Finding::UnknownGroup, ref.Line,
               Concat({"no ", ref.Key, " although ", ref.Count, " counts it: the menu leaves it out"}));
    return;
  }
  std::vector<std::string_view> names;
  for (const TGroupModel& group : Model.Groups)
    if (group.FirstOfName) names.push_back(group.Name);
  const std::string hint = NameHint(ref.Target, names, "Group");
  Model.Fail(Finding::UnknownGroup, ref.Line,
             Concat({ref.Key, " ", Quoted(ref.Target), " names no installer group: the menu leaves it out", hint}));
}

void TMediumChecker::Impl::CheckGroupsOfMenu(const TActionModel& action) {
  // A menu adds a row or a panel for every key that finds a group, the
  // same group again too.
  std::unordered_map<std::string, const TNameRef*> shown;
  for (const TNameRef& ref : action.Groups) {
    if (!Model.GroupByName.count(ref.Target)) continue;
    const auto inserted = shown.emplace(ref.Target, &ref);
    if (!inserted.second)
      Model.Warn(Finding::GroupShownTwice, ref.Line,
                 Concat({ref.Key, " ", Quoted(ref.Target), " names the group that ", inserted.first->second->Key,
                         " at ", LineText(inserted.first->second->Line), " names already: the menu shows it twice"}));
  }
}

void TMediumChecker::Impl::CheckChain() {
  // What the run can reach from FirstAction: actions by the names they
  // hand on, menus through their groups' ActionAfter.
  std::vector<bool> reached(Model.Actions.size());
  std::vector<bool> groupShown(Model.Groups.size());
  std::vector<size_t> work;
  auto visit = [&](const std::string& name) {
    const long long target = Target(name);
    if (target >= 0 && !reached[static_cast<size_t>(target)]) {
      reached[static_cast<size_t>(target)] = true;
      work.push_back(static_cast<size_t>(target));
    }
  };
  if (Model.HasFirstAction) visit(Model.FirstAction.Target);
  while (!work.empty()) {
    const TActionModel& action = Model.Actions[work.back()];
    work.pop_back();
    for (const TNameRef& ref : action.Next) visit(ref.Target);
    for (const TNameRef& ref : action.Groups) {
      auto group = Model.GroupByName.find(ref.Target);
      if (group == Model.GroupByName.end()) continue;
      groupShown[group->second] = true;
      for (const TNameRef& after : Model.Groups[group->second].Next) visit(after.Target);
    }
  }
  // When FirstAction itself finds nothing, that one error says it all.
  const bool started = Model.HasFirstAction && Target(Model.FirstAction.Target) >= 0;
  for (size_t i = 0; i < Model.Actions.size() && started; ++i) {
    const TActionModel& action = Model.Actions[i];
    if (action.FirstOfName && !reached[i] && action.Section >= 0)
      Model.Warn(Finding::UnreachedAction, action.Line,
                 Concat({"action ", Quoted(action.Name), " is never reached from ",
                         TPelmora::Keys.Keys[TPelmora::FirstActionKey].Name}));
  }
  // Groups that no menu names at all (whether reached or not).
  std::vector<bool> named(Model.Groups.size());
  for (const TActionModel& action : Model.Actions)
    for (const TNameRef& ref : action.Groups) {
      auto group = Model.GroupByName.find(ref.Target);
      if (group != Model.GroupByName.end()) named[group->second] = true;
    }
  for (size_t i = 0; i < Model.Groups.size(); ++i)
    if (Model.Groups[i].FirstOfName && !named[i] && Model.Groups[i].Section >= 0)
      Model.Warn(Finding::UnshownGroup, Model.Groups[i].Line,
                 Concat({"group ", Quoted(Model.Groups[i].Name), " is shown by no installation menu"}));
}

void TMediumChecker::Impl::CheckLoops() {
  // Registry tests alone show nothing and start nothing: a cycle made of
  // them alone spins forever once entered. Strongly connected parts of the
  // graph of registry tests (Tarjan's method, without recursion, so that
  // long chains cannot exhaust the stack).
  const size_t n = Model.Actions.size();
  auto isTest = [&](long long i) {
    return i >= 0 && Model.Actions[static_cast<size_t>(i)].Keys == &TDetectProgramAction::Keys &&
           Model.Actions[static_cast<size_t>(i)].FirstOfName;
  };
  std::vector<std::vector<size_t>> edges(n);
  for (size_t i = 0; i < n; ++i) {
    if (!isTest(static_cast<long long>(i))) continue;
    for (const TNameRef& ref : Model.Actions[i].Next) {
      const long long target = Target(ref.Target);
      if (isTest(target)) edges[i].push_back(static_cast<size_t>(target));
    }
  }
  const size_t unvisited = static_cast<size_t>(-1);
  std::vector<size_t> index(n, unvisited), low(n, 0);
  std::vector<bool> onStack(n);
  std::vector<size_t> stack;
  size_t counter = 0;
  struct TFrame {
    size_t Node;
    size_t Edge;
  };
  for (size_t root = 0; root < n; ++root) {
    if (!isTest(static_cast<long long>(root)) || index[root] != unvisited) continue;
    std::vector<TFrame> frames{{root, 0}};
    index[root] = low[root] = counter++;
    stack.push_back(root);
    onStack[root] = true;
    while (!frames.empty()) {
      TFrame& frame = frames.back();
      const size_t v = frame.Node;
      if (frame.Edge < edges[v].size()) {
        const size_t w = edges[v][frame.Edge++];
        if (index[w] == unvisited) {
          index[w] = low[w] = counter++;
          stack.push_back(w);
          onStack[w] = true;
          frames.push_back(TFrame{w, 0});
        } else if (onStack[w]) {
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      if (low[v] == index[v]) {
        std::vector<size_t> part;
        size_t w;
        do {
          w = stack.back();
          stack.pop_back();
          onStack[w] = false;
          part.push_back(w);
        } while (w != v);
        const bool selfLoop = std::find(edges[v].begin(), edges[v].end(), v) != edges[v].end();
        if (part.size() > 1 || selfLoop) {
          std::sort(part.begin(), part.end());
          std::string names;
          for (size_t a : part) names += Concat({names.empty() ? "" : ", ", Quoted(Model.Actions[a].Name)});
          Model.Fail(Finding::RegistryLoop, Model.Actions[part.front()].Line,
                     Concat({part.size() > 1 ? "actions " : "action ", names,
                             " can loop among registry tests, which show no window and start no program: the "
                             "run would then never end"}));
        }
      }
      frames.pop_back();
      if (!frames.empty()) low[frames.back().Node] = std::min(low[frames.back().Node], low[v]);
    }
  }
}
