// A word of flag bits (the scene's dirty bits).
#pragma once

class CFlags
{
public:
    CFlags() : Bits(0) {}
    explicit CFlags(const unsigned int& b) : Bits(b) {}
    CFlags(const CFlags& Other) : Bits(Other.Bits) {}
    CFlags& operator=(const CFlags& Other)
    {
        Bits = Other.Bits;
        return *this;
    }
    virtual ~CFlags() {}

    void SetFlag(const unsigned int& f) { Bits |= f; }
    void ClearFlag(const unsigned int& f) { Bits &= ~f; }
    // Clears every bit of the mask when any of them is set, otherwise sets them all.
    void ToggleFlag(const unsigned int& f)
    {
        if (HasFlag(f))
            ClearFlag(f);
        else
            SetFlag(f);
    }
    bool HasFlag(const unsigned int& f) const { return (Bits & f) != 0; }
    int All(const unsigned int& f) const { return (Bits & f) == f; }
    int Not(const unsigned int& f) const { return (Bits & f) == 0; }
    void SetConditional(const unsigned int& f, const int& Condition)
    {
        if (Condition != 0)
            SetFlag(f);
        else
            ClearFlag(f);
    }
    void ClearAllFlags() { Bits = 0; }
    unsigned int Get() const { return Bits; }

    unsigned int Bits;
};
