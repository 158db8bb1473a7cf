// Nodes: where the run starts, every action its name finds, every installer
// group a name finds, "Exit", and names that find nothing (drawn dashed).
// Edges: each key that names what comes next, labelled with the key; a menu
// leads to its groups ("Group%d"), a group to its ActionAfter.
#include "checker/ActionGraph.h"

#include <map>
#include <vector>

#include "checker/MediumModel.h"
#include "engine/PelmoraActions.h"
#include "engine/PelmoraMain.h"
#include "platform/Text.h"

namespace {

// The values serve as indexes into the shape tables of Dot and Mermaid, so a new or moved shape
// needs the same change in all three arrays there.
enum class TShape { Start, Action, Group, Exit, Missing };

struct TNode {
  std::string Id;
  std::string Label;  // lines separated by '\n'
  TShape Shape;
};
struct TEdge {
  std::string From, To, Label;
};

// The graph in a form neither output format owns: labels stay unescaped until a renderer writes
// them. It keeps a reference to the model, which must outlive it. Ids are a letter plus a number
// ("a" for actions, "g" for groups, "m" for missing names), so the kinds cannot collide.
struct TGraph {
  std::vector<TNode> Nodes;
  std::vector<TEdge> Edges;
  std::map<std::string, std::string> Missing;  // name -> node id
  bool HasExit = false;
  const TMediumModel& Model;

  explicit TGraph(const TMediumModel& model) : Model(model) {}

  // Gives the id an edge should point to, adding the exit node or a missing node on first use. The
  // exit name is tested first, so it wins over an action of the same name.
  std::string ActionNode(const std::string& name) {
    if (name == ExitActionName) {
      if (!HasExit) Nodes.push_back(TNode{"exit", ExitActionName, TShape::Exit});
      HasExit = true;
      return "exit";
    }
    auto it = Model.ActionByName.find(name);
    if (it != Model.ActionByName.end()) return Concat({"a", IntToStr(static_cast<long long>(it->second))});
    auto missing = Missing.find(name);
    if (missing != Missing.end()) return missing->second;
    // The size is taken before the insertion and entries are never removed, so ids do not repeat:
    // the first missing name gets m0, the second m1.
    const std::string id = Concat({"m", IntToStr(static_cast<long long>(Missing.size()))});
    Missing.emplace(name, id);
    Nodes.push_back(TNode{id, Concat({name.empty() ? "(empty name)" : name, "\nno such action"}), TShape::Missing});
    return id;
  }
  std::string GroupNode(const std::string& name) {
    auto it = Model.GroupByName.find(name);
    if (it != Model.GroupByName.end()) return Concat({"g", IntToStr(static_cast<long long>(it->second))});
    // Missing is shared with actions; the prefix gives a name that is missing both as an action
    // and as a group two separate nodes.
    const std::string key = "group:" + name;
    auto missing = Missing.find(key);
    if (missing != Missing.end()) return missing->second;
    const std::string id = Concat({"m", IntToStr(static_cast<long long>(Missing.size()))});
    Missing.emplace(key, id);
    Nodes.push_back(
        TNode{id, Concat({"group ", name.empty() ? "(empty name)" : name, "\nno such group"}), TShape::Missing});
    return id;
  }

  // Must run once, on an empty graph, since it appends without clearing. Actions and groups become
  // nodes first; the edges follow, and resolving their targets may append further nodes.
  void Build() {
    Nodes.push_back(TNode{"start", "start", TShape::Start});
    for (size_t i = 0; i < Model.Actions.size(); ++i) {
      const TActionModel& action = Model.Actions[i];
      // Skipped entries still use up an index: actions A, A, B give nodes a0 and a2. Ids therefore
      // match the positions ActionNode takes from the model.
      if (!action.FirstOfName) continue;
      Nodes.push_back(TNode{Concat({"a", IntToStr(static_cast<long long>(i))}),
                            Concat({action.Name, "\n", action.Kind.empty() ? "no action kind" : action.Kind}),
                            TShape::Action});
    }
    for (size_t i = 0; i < Model.Groups.size(); ++i)
      if (Model.Groups[i].FirstOfName)
        Nodes.push_back(TNode{Concat({"g", IntToStr(static_cast<long long>(i))}),
                              Concat({"group ", Model.Groups[i].Name}), TShape::Group});
    if (Model.HasFirstAction)
      Edges.push_back(TEdge{"start", ActionNode(Model.FirstAction.Target), Model.FirstAction.Key});
    for (size_t i = 0; i < Model.Actions.size(); ++i) {
      const TActionModel& action = Model.Actions[i];
      if (!action.FirstOfName) continue;
      const std::string from = Concat({"a", IntToStr(static_cast<long long>(i))});
      for (const TNameRef& ref : action.Next) Edges.push_back(TEdge{from, ActionNode(ref.Target), ref.Key});
      for (const TNameRef& ref : action.Groups) Edges.push_back(TEdge{from, GroupNode(ref.Target), ref.Key});
    }
    for (size_t i = 0; i < Model.Groups.size(); ++i) {
      const TGroupModel& group = Model.Groups[i];
      // A group without a section keeps its node but gets no outgoing edges.
      if (!group.FirstOfName || group.Section < 0) continue;
      for (const TNameRef& ref : group.Next)
        Edges.push_back(TEdge{Concat({"g", IntToStr(static_cast<long long>(i))}), ActionNode(ref.Target), ref.Key});
    }
  }
};

// Escapes text for a double-quoted DOT string. A quote or backslash gets a backslash in front and
// is then copied itself, so C:\x becomes C:\\x, while a line break turns into the two characters
// \n.
std::string DotText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

// Works through the input once, so the angle brackets of an inserted <br/> are not escaped in
// turn: "a<b" gives a#lt;b, but a line break stays real markup.
std::string MermaidText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"')
      out += "#quot;";
    else if (c == '\n')
      out += "<br/>";
    else if (c == '<')
      out += "#lt;";
    else if (c == '>')
      out += "#gt;";
    else
      out += c;
  }
  return out;
}

std::string Dot(const TGraph& graph) {
  std::string out = "digraph medium {\n  node [shape=box];\n";
  for (const TNode& node : graph.Nodes) {
    static const char* const shapes[] = {"shape=oval", "shape=box", "shape=folder", "shape=doublecircle",
                                         "shape=box, style=dashed"};
    out += Concat(
        {"  ", node.Id, " [label=\"", DotText(node.Label), "\", ", shapes[static_cast<int>(node.Shape)], "];\n"});
  }
  for (const TEdge& edge : graph.Edges)
    out += Concat({"  ", edge.From, " -> ", edge.To, " [label=\"", DotText(edge.Label), "\"];\n"});
  return out + "}\n";
}

std::string Mermaid(const TGraph& graph) {
  std::string out = "flowchart TD\n";
  for (const TNode& node : graph.Nodes) {
    // The two arrays pair up by index, so a label is closed by the counterpart of what opened it.
    // Action and Missing share the same brackets; the style lines written at the end tell them
    // apart.
    static const char* const open[] = {"([\"", "[\"", "[/\"", "((\"", "[\""};
    static const char* const close[] = {"\"])", "\"]", "\"/]", "\"))", "\"]"};
    const int shape = static_cast<int>(node.Shape);
    out += Concat({"  ", node.Id, open[shape], MermaidText(node.Label), close[shape], "\n"});
  }
  for (const TEdge& edge : graph.Edges)
    out += Concat({"  ", edge.From, " -->|", MermaidText(edge.Label), "| ", edge.To, "\n"});
  for (const TNode& node : graph.Nodes)
    if (node.Shape == TShape::Missing) out += Concat({"  style ", node.Id, " stroke-dasharray: 5 5\n"});
  return out;
}
}  // namespace

std::string RenderGraph(const TMediumModel& model, TGraphFormat format) {
  TGraph graph(model);
  graph.Build();
  // Any format other than Dot is rendered as Mermaid.
  return format == TGraphFormat::Dot ? Dot(graph) : Mermaid(graph);
}
