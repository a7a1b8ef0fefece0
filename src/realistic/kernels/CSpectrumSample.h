// Two 32-bit words describing one spectral sample; carried along but not used in rendering.
#pragma once

class CSpectrumSample
{
public:
    CSpectrumSample() : Word0(0), Word1(0) {}

    unsigned int Word0;
    unsigned int Word1;
};
