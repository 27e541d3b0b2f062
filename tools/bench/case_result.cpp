/*
 * Names the architecture the program was built for and writes the measurements as comma-separated
 * text, replacing the file at the path. Each row reads its case through the result's pointer c,
 * which must not be null.
 */
#include "case_result.h"

#include <cstdio>

namespace pvwbench {

const char* Architecture() {
#if defined(__aarch64__)
    return "arm64";
#elif defined(_WIN64)
    // _WIN64 is defined on ARM64 too, which is why __aarch64__ is tested first.
    return "x64";
#else
    return "x86";
#endif
}

bool WriteCsv(const std::wstring& path, const std::vector<CaseResult>& results) {
    FILE* file = _wfopen(path.c_str(), L"w");
    if (file == nullptr)
        return false;
    // These names and the values of the row below must stay in the same order.
    std::fprintf(file, "arch,case,format,width,height,copies,pvw_draws,rounds,pvw_first_ms,"
                       "pvw_min_ms,pvw_median_ms,direct_min_ms,direct_median_ms,required_min_ms,"
                       "required_median_ms,pixels_unlike_direct,pixels_unlike_required,"
                       "text_length,list_nodes,area_series,copies_series,text_series\n");
    for (const CaseResult& r : results)
        std::fprintf(
            file,
            "%s,%s,%s,%d,%d,%zu,%lld,%d,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%zu,%zu,%zu,%zu,"
            "%d,%d,%d\n",
            Architecture(), r.c->name, FormatName(r.c->format), r.c->width, r.c->height, r.copies,
            r.draws, r.rounds, r.firstMs, r.plugin.minMs, r.plugin.medianMs, r.direct.minMs,
            r.direct.medianMs, r.required.minMs, r.required.medianMs, r.differDirect,
            r.differRequired, r.c->text.size(), r.c->listNodes, r.c->areaSeries ? 1 : 0,
            r.c->copiesSeries ? 1 : 0, r.c->textSeries ? 1 : 0);
    // Buffered rows may reach the file only at the close, so its failure counts too.
    return std::fclose(file) == 0;
}

} // namespace pvwbench
