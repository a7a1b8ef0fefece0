// IJanelasPanoramicas: the study's panoramic views manager as the view windows reach it.
//
// The views manager owns the panoramic and cross-section panes that the panoramic and
// cross-section view windows show; the windows' controls hand it their settings. It is
// reached through CFormBuilder::buscarJanelasPanoramicas, which the manager installs.
#pragma once

class IJanelasPanoramicas
{
public:
    virtual ~IJanelasPanoramicas() = default;
    // Which cross-sections the grid shows: 0 all, 1 the selected ones.
    virtual void setTipoSelecao(int tipo) = 0;
};
