/*
 * Composes the three banner lines as Text values and leaves showing them to the caller; only the
 * notice line takes a parameter.
 */
#include "log/banner.h"

namespace netzwach {

Text title_line() {
  return Text("Netzwach - Ueberpruefung von Stromausfaellen und Zeiterfassung.");
}

Text notice_line(const Text& version) {
  const Text lead("Copyright (c) die Netzwach-Entwickler. Version ");
  return join(join(lead, version), Text(" vom 11. Januar 2005."));
}

Text reference_line() {
  return join(Text("Siehe auch "), Text(kProjectAddress));
}

}  // namespace netzwach
