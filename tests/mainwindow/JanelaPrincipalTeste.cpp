/*
 * Storage for the fixture's static pointers, null until SetUpTestSuite creates what they own.
 */
#include "JanelaPrincipalTeste.h"

QTemporaryDir* JanelaPrincipalTeste::pastaBase = nullptr;
FakePerguntador* JanelaPrincipalTeste::perguntador = nullptr;
QSplashScreen* JanelaPrincipalTeste::splash = nullptr;
VUXQuilm* JanelaPrincipalTeste::janela = nullptr;
