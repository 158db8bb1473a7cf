/*
 * Keeps one process-wide total of created items, checked before it grows, so a refused request
 * leaves it unchanged.
 */
#include "engine/LoadLimits.h"

#include "platform/Exceptions.h"
#include "platform/Text.h"

namespace {
// 64 bits: a sum of counts near the 32-bit maximum must not wrap.
long long TheSpent = 0;
}  // namespace

void TLoadBudget::Reset() { TheSpent = 0; }

void TLoadBudget::Spend(int count, const char* what, const std::string& name) {
  if (count <= 0) return;
  // With 199990 spent, a count of 10 still passes and 11 throws.
  if (TheSpent + count > MaxLoadedItems)
    throw EConfigError(Concat({"The configuration creates more than ", IntToStr(MaxLoadedItems),
                               " actions, installer entries and menu rows (", what, " \"", name, "\" would make ",
                               IntToStr(TheSpent + count), ")"}));
  TheSpent += count;
}

// The cast loses nothing: Spend keeps the total within MaxLoadedItems.
int TLoadBudget::Spent() { return static_cast<int>(TheSpent); }
