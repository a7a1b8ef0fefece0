// The five material transfer functions of the scene, in this order: opacity, diffuse,
// specular, emission and roughness.
#pragma once

#include "CTransferFunction.h"

class CTransferFunctions
{
public:
    CTransferFunctions() = default;
    CTransferFunctions(const CTransferFunctions& Other) = default;
    CTransferFunctions& operator=(const CTransferFunctions& Other) = default;

    CTransferFunction Opacity;
    CTransferFunction Diffuse;
    CTransferFunction Specular;
    CTransferFunction Emission;
    CTransferFunction Roughness;
};
