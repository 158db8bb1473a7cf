// Placeholder until the thread class lands: nothing is ever queued.
namespace Platform {
bool CheckSynchronize() { return false; }
}
