#include "JanelasPacientes.h"

#include "RegistroJanelas.h"

void registrarJanelasPacientes()
{
    // Each window of this folder adds its opener here as it is built.
}
