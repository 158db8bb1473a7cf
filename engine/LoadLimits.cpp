#include "engine/LoadLimits.h"

#include "platform/Exceptions.h"

namespace {
// 64 bits: a sum of counts near the 32-bit maximum must not wrap.
long long TheSpent = 0;
}  // namespace

void TLoadBudget::Reset() { TheSpent = 0; }

void TLoadBudget::Spend(int count, const std::string& what) {
  if (count <= 0) return;
  if (TheSpent + count > MaxLoadedItems)
    throw EConfigError("The configuration creates more than " + std::to_string(MaxLoadedItems) +
                       " actions, installer entries and menu rows (" + what + " would make " +
                       std::to_string(TheSpent + count) + ")");
  TheSpent += count;
}

int TLoadBudget::Spent() { return static_cast<int>(TheSpent); }
