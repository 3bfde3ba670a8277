/*
 * Wraps the PROJ calls that parse a system, reduce it to its horizontal part and connect two
 * systems, with each result in an owning handle that is empty on failure.
 */
#include "ProjHandles.h"

namespace TUVIKPP_3_12_0 {

ProjObject parseCrs(PJ_CONTEXT *context, const std::string &definition)
{
    if (definition.empty())
        return ProjObject();
    ProjObject parsed(proj_create(context, definition.c_str()));
    if (parsed && proj_is_crs(parsed.get()))
        return parsed;
    // PROJ reads "+proj=utm +zone=32" as an operation, so it fails the first test and is parsed
    // again with " +type=crs" appended.
    if (definition[0] == '+' && definition.find("+type=crs") == std::string::npos) {
        ProjObject retried(proj_create(context, (definition + " +type=crs").c_str()));
        if (retried && proj_is_crs(retried.get()))
            return retried;
    }
    return ProjObject();
}

ProjObject horizontalPart(PJ_CONTEXT *context, const PJ *crs)
{
    switch (proj_get_type(crs)) {
    // The recursion also unwraps a bound system inside a compound one.
    case PJ_TYPE_COMPOUND_CRS: {
        ProjObject first(proj_crs_get_sub_crs(context, crs, 0));
        return first ? horizontalPart(context, first.get()) : ProjObject();
    }
    case PJ_TYPE_BOUND_CRS: {
        ProjObject source(proj_get_source_crs(context, crs));
        return source ? horizontalPart(context, source.get()) : ProjObject();
    }
    default:
        return ProjObject(proj_clone(context, crs));
    }
}

ProjObject makeOperation(PJ_CONTEXT *context, const PJ *source, const PJ *target)
{
    ProjObject raw(proj_create_crs_to_crs_from_pj(context, source, target, nullptr, nullptr));
    if (!raw)
        return ProjObject();
    // Without this step EPSG:4326 would expect latitude first.
    return ProjObject(proj_normalize_for_visualization(context, raw.get()));
}

} // namespace TUVIKPP_3_12_0
