// The main window's slots whose features later parts build: each writes one log line
// naming itself until then, so that every connection of the form reaches a slot.
#include "VUXQuilm.h"

#define SEM_EFEITO(assinatura, nome) \
    void VUXQuilm::assinatura { semEfeito(nome); }

SEM_EFEITO(carregarFiltro(), "carregarFiltro")
SEM_EFEITO(adicionarFiltro(), "adicionarFiltro")
SEM_EFEITO(capturarJanelas(), "capturarJanelas")
SEM_EFEITO(AbrirImagem(), "AbrirImagem")
SEM_EFEITO(galeriaItemClique(QListWidgetItem*), "galeriaItemClique")
SEM_EFEITO(selecionaCarimbosDuploClique(QListWidgetItem*), "selecionaCarimbosDuploClique")
SEM_EFEITO(confirmarFase(), "confirmarFase")
SEM_EFEITO(carregaFiltro2d(), "carregaFiltro2d")
// Feature slots that the context menus reach.
SEM_EFEITO(editarFiltro(), "editarFiltro")
SEM_EFEITO(defineFiltroPadrao(), "defineFiltroPadrao")
SEM_EFEITO(excluirImagem(), "excluirImagem")
SEM_EFEITO(atualizarGaleria(), "atualizarGaleria")
SEM_EFEITO(escolherPasta(), "escolherPasta")
