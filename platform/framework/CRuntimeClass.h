#pragma once

// The run-time record of a framework class: its name and its base class's record. Each record
// registers itself by name when it is constructed (at static initialisation), so a class can be found
// by name and an object asked whether it is of a class or of one derived from it.
class CRuntimeClass {
public:
    // A record defined at namespace scope registers itself by name.
    CRuntimeClass(const char* name, const CRuntimeClass* base);

    bool IsDerivedFrom(const CRuntimeClass* base) const;
    // The registered class of that name; null when there is none.
    static const CRuntimeClass* FromName(const char* name);

    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;

private:
    const CRuntimeClass* m_pNextClass = nullptr;
};

// A class with a record of its own defines, in its source:
//   const CRuntimeClass kSliderClass("CCustomSlider", CWnd::ThisClass());
//   const CRuntimeClass* CCustomSlider::ThisClass() { return &kSliderClass; }
//   const CRuntimeClass* CCustomSlider::GetRuntimeClass() const { return ThisClass(); }
// RUNTIME_CLASS(C) names C's record, as the program's code spells it.
#define RUNTIME_CLASS(class_name) (class_name::ThisClass())
