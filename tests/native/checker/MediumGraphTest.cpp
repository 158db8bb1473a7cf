// The action chain as a graph, compared whole, in both notations.
#include <gtest/gtest.h>

#include <string>

#include "checker/MediumChecker.h"

namespace {

// A question leading to a registry test and a menu of two groups, one of
// them misspelt, and a next action that names nothing.
const char GraphMedium[] =
    "[PelmoraMain]\n"
    "FirstAction=Ask\n"
    "[PelmoraActionsList]\n"
    "1=Ask\n"
    "2=Detect\n"
    "3=Menu\n"
    "[PelmoraAction_Ask]\n"
    "Type=YesNoQuestion\n"
    "Name=Ask\n"
    "ActionIfYes=Detect\n"
    "ActionIfNo=Exit\n"
    "[PelmoraAction_Detect]\n"
    "Type=DetectProgram\n"
    "Name=Detect\n"
    "ActionIfExists=Menu\n"
    "ActionIfNotExists=Nowhere\n"
    "[PelmoraAction_Menu]\n"
    "Type=InstallDialogXP\n"
    "Name=Menu \"Main\"\n"
    "GroupCount=2\n"
    "Group0=Tools\n"
    "Group1=Docs\n"
    "[InstallerGroupsList]\n"
    "G=Tools\n"
    "[InstallerGroup_Tools]\n"
    "Name=Tools\n"
    "ActionAfter=Ask\n";

// Nodes come from the lists, not from walking the chain: a2 is drawn though no edge leads to it.
// The numbers in a0 to a2 follow PelmoraActionsList, and Exit gets a node of its own instead of
// counting as a missing action.
TEST(MediumGraphTest, DotShowsActionsGroupsBranchesAndExit) {
  TMediumChecker checker(GraphMedium, ".");
  // Targets are matched against the Name value, not the section suffix. ActionIfExists=Menu
  // therefore ends at the dashed m0, although PelmoraAction_Menu exists, because that action's
  // name is Menu "Main". Missing actions and groups share one counter, in the order the edges meet
  // them: Menu is m0, Nowhere m1, group Docs m2. The whole text is compared, so a change in the
  // order of nodes or edges fails too.
  EXPECT_EQ(
      "digraph medium {\n"
      "  node [shape=box];\n"
      "  start [label=\"start\", shape=oval];\n"
      "  a0 [label=\"Ask\\nYesNoQuestion\", shape=box];\n"
      "  a1 [label=\"Detect\\nDetectProgram\", shape=box];\n"
      "  a2 [label=\"Menu \\\"Main\\\"\\nInstallDialogXP\", shape=box];\n"
      "  g0 [label=\"group Tools\", shape=folder];\n"
      "  exit [label=\"Exit\", shape=doublecircle];\n"
      "  m0 [label=\"Menu\\nno such action\", shape=box, style=dashed];\n"
      "  m1 [label=\"Nowhere\\nno such action\", shape=box, style=dashed];\n"
      "  m2 [label=\"group Docs\\nno such group\", shape=box, style=dashed];\n"
      "  start -> a0 [label=\"FirstAction\"];\n"
      "  a0 -> a1 [label=\"ActionIfYes\"];\n"
      "  a0 -> exit [label=\"ActionIfNo\"];\n"
      "  a1 -> m0 [label=\"ActionIfExists\"];\n"
      "  a1 -> m1 [label=\"ActionIfNotExists\"];\n"
      "  a2 -> g0 [label=\"Group0\"];\n"
      "  a2 -> m2 [label=\"Group1\"];\n"
      "  g0 -> a0 [label=\"ActionAfter\"];\n"
      "}\n",
      checker.Graph(TGraphFormat::Dot));
}

// Uses the same input as the DOT test, so ids, labels and edge order must agree between the
// notations; a change to the graph itself needs both expected texts updated.
TEST(MediumGraphTest, MermaidShowsTheSameGraph) {
  TMediumChecker checker(GraphMedium, ".");
  // Only the notation differs: a line break in a label is <br/> instead of \n, and a quote is
  // #quot; instead of a backslash escape. The dashes of missing targets come as style lines after
  // the edges, one for each of m0 to m2, where DOT puts them in the node itself.
  EXPECT_EQ(
      "flowchart TD\n"
      "  start([\"start\"])\n"
      "  a0[\"Ask<br/>YesNoQuestion\"]\n"
      "  a1[\"Detect<br/>DetectProgram\"]\n"
      "  a2[\"Menu #quot;Main#quot;<br/>InstallDialogXP\"]\n"
      "  g0[/\"group Tools\"/]\n"
      "  exit((\"Exit\"))\n"
      "  m0[\"Menu<br/>no such action\"]\n"
      "  m1[\"Nowhere<br/>no such action\"]\n"
      "  m2[\"group Docs<br/>no such group\"]\n"
      "  start -->|FirstAction| a0\n"
      "  a0 -->|ActionIfYes| a1\n"
      "  a0 -->|ActionIfNo| exit\n"
      "  a1 -->|ActionIfExists| m0\n"
      "  a1 -->|ActionIfNotExists| m1\n"
      "  a2 -->|Group0| g0\n"
      "  a2 -->|Group1| m2\n"
      "  g0 -->|ActionAfter| a0\n"
      "  style m0 stroke-dasharray: 5 5\n"
      "  style m1 stroke-dasharray: 5 5\n"
      "  style m2 stroke-dasharray: 5 5\n",
      checker.Graph(TGraphFormat::Mermaid));
}

}  // namespace
