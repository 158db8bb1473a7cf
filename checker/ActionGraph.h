#pragma once
// The action chain of a medium as a graph, for Graphviz (dot) or for
// documentation pages (Mermaid).
#include <string>

#include "checker/MediumChecker.h"

struct TMediumModel;

std::string RenderGraph(const TMediumModel& model, TGraphFormat format);
