#pragma once
// The root's report template of a company, by its layout group (maparam.vts B4) and
// report style (B7).
namespace corvanel::maparam {

// The "Standard" group's by report style (1 or 2, "" for none), mareport.vts for every
// other group.
inline const char* ReportTemplate(bool standardGroup, int style) {
    if (!standardGroup) return "mareport.vts";
    return style == 1 ? "mareport1.vts" : style == 2 ? "mareport2.vts" : "";
}

}  // namespace corvanel::maparam
