// The phase tree's "Confirmar" button: a phase has nothing to confirm here (the plan keeps
// each phase's work as it is made), so the button stays disabled and its slot does nothing.
#include "VUXQuilm.h"

void VUXQuilm::confirmarFase() {}
