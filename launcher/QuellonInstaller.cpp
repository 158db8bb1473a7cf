// The launcher's run on the system interface, which the tests' fakes
// implement: made once here (QuellonInstaller.h says why the run is a
// template).
#include "launcher/QuellonInstallerRun.h"

template class TQuellonInstallerOn<TLauncherSystem>;
