#pragma once
// The medium loaded for real, as the menu program loads it, on the
// load-only machine; whatever it refuses is reported with its own text.
#include <string>

class TMediumFolder;
struct TMediumModel;

// Loads text as the configuration of a medium whose files are in folder,
// once on a true-colour screen and once on a 16-colour one (each reads the
// other icon of every group), and reports the error that ends each load.
void CheckLoad(TMediumModel& model, const TMediumFolder& folder, const std::string& text);
