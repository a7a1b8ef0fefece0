// conexoesForm: the 261 connections the main window makes in one step of its
// construction, in order (see ConexoesForm.cpp).
#pragma once

#include <QVector>

struct ConexaoForm
{
    const char* remetente;
    const char* sinal;
    const char* slot;
};

const QVector<ConexaoForm>& conexoesForm();
