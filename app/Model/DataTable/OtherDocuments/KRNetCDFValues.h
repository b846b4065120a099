#pragma once
// What the stored values of a netCDF variable stand for, by the attributes
// the CF conventions give them: values equal to "_FillValue" (the type's
// default fill value when there is none) or to one of "missing_value",
// values outside "valid_min", "valid_max" or "valid_range", and stored NaNs
// are missing; "_Unsigned" = "true" reads bytes, shorts and ints without
// sign; the others are multiplied by "scale_factor" and "add_offset" is
// added. The tests of missing and valid values are made on the stored
// values, before the scaling.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::NetCDF {
class File;
struct Variable;
}  // namespace platform::NetCDF

class KRNetCDFValues {
public:
    static KRNetCDFValues ofVariable(const platform::NetCDF::File& file, const platform::NetCDF::Variable& variable);

    // Stored values to the values they stand for; missing ones become NaN
    // with a 0 in the mask (which gets one byte per value).
    void apply(std::vector<double>& values, std::vector<uint8_t>& mask) const;
    // The variable's "units" text; empty for none.
    const std::string& units() const { return units_; }

private:
    std::vector<double> missing_;
    std::optional<double> validMin_, validMax_;
    double scale_ = 1, offset_ = 0;
    int unsignedBits_ = 0;  // the bits of a type read without sign, 0 for none
    std::string units_;
};
