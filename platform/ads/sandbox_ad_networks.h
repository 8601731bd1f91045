#pragma once
// Puts the two sandbox networks in place of the real ones, unless networks are installed
// already. The program calls this at start; the demo scene calls it too so that it works on
// its own.
namespace tg {

struct Settings;

void installSandboxAdNetworksIfMissing(const Settings& settings);

// Removes the installed networks and waits for their threads to end. The program calls this
// before it lets go of the platform services, since network threads write preferences.
void uninstallAdNetworks();

}  // namespace tg
