#pragma once
// The medium loaded for real, as the menu program loads it, on the
// load-only machine; whatever it refuses is reported with its own text.
#include <string>

class TMediumFolder;
struct TMediumModel;

// What stands where a picture the groups name is missing from the medium:
// nothing (the load fails on it, as on the medium), or a stand-in of its
// kind (so that a load goes on to whatever else it would refuse).
enum class TMissingPictures { Missing, StandIns };

// Starts the load-only machine afresh with the program's file, the bitmaps
// it is built with, the script text and the pictures the groups name (read
// from folder) where the program looks for them, on a screen of
// bitsPerPixel, and makes the application and screen objects. The caller
// loads (Application->Initialize, then the run controller), then calls
// StopMachineWithMedium.
void StartMachineWithMedium(const TMediumModel& model, const TMediumFolder& folder, const std::string& text,
                            int bitsPerPixel, TMissingPictures missing);
// Frees the run (pool, groups, actions; the kinds stay), the application and
// screen objects, and stops the machine.
void StopMachineWithMedium();

// Loads text as the configuration of a medium whose files are in folder,
// once on a true-colour screen and once on a 16-colour one (each reads the
// other icon of every group), and reports the error that ends each load.
void CheckLoad(TMediumModel& model, const TMediumFolder& folder, const std::string& text);
