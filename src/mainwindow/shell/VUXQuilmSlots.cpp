// The main window's slots whose features later parts build: each writes one log line
// naming itself until then, so that every connection of the form reaches a slot.
#include "VUXQuilm.h"

#define SEM_EFEITO(assinatura, nome) \
    void VUXQuilm::assinatura { semEfeito(nome); }

SEM_EFEITO(confirmarFase(), "confirmarFase")
// Feature slots that the context menus reach.
