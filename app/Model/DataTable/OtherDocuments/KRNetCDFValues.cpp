/*
 * Turns the attributes of a netCDF variable into a decoding rule and runs that rule over arrays of
 * stored numbers. ofVariable reads the attributes once, through the helpers above it, into the
 * fields of the object it returns; apply then works from those fields alone and needs no file. The
 * scaling comes last in apply and touches just the values that passed the tests.
 */
#include "app/Model/DataTable/OtherDocuments/KRNetCDFValues.h"

#include <cmath>
#include <limits>

#include "platform/NetCDF/NetCDF.h"

namespace {

using platform::NetCDF::File;

// The numbers of a numeric attribute of the variable; none when it has none.
std::optional<std::vector<double>> numbersOf(const File& file, int variable, const std::string& name) {
    auto attribute = file.attribute(variable, name);
    // The callers take front() of the result without a test, so an attribute of length 0 has to
    // count as absent here.
    if (!attribute || attribute->length == 0) return std::nullopt;
    return file.attributeNumbers(variable, name, attribute->type, attribute->length);
}

// The text of a Char attribute without the NULs and blanks that end it, so that a padded "true"
// still compares equal; empty for an absent attribute or one of another type.
std::string textOf(const File& file, int variable, const std::string& name) {
    auto attribute = file.attribute(variable, name);
    if (!attribute || attribute->type != platform::NetCDF::Char) return {};
    std::string text = file.attributeText(variable, name, attribute->length).value_or("");
    while (!text.empty() && (text.back() == '\0' || text.back() == ' ')) text.pop_back();
    return text;
}

// The library's default fill value of a type, what it writes where no value was; none for bytes and texts.
std::optional<double> defaultFill(int type) {
    switch (type) {
    case platform::NetCDF::Short: return -32767;
    case platform::NetCDF::Int: return -2147483647;
    // Rounded to float first and then widened: apply compares with ==, and a float widened to
    // double keeps its float rounding.
    case platform::NetCDF::Float: return double(9.9692099683868690e+36f);
    case platform::NetCDF::Double: return 9.9692099683868690e+36;
    default: return std::nullopt;
    }
}

// The 0 for other types makes apply skip the wrap, so "_Unsigned" has no effect on a float.
int bitsOf(int type) {
    switch (type) {
    case platform::NetCDF::Byte: return 8;
    case platform::NetCDF::Short: return 16;
    case platform::NetCDF::Int: return 32;
    default: return 0;
    }
}

}  // namespace

KRNetCDFValues KRNetCDFValues::ofVariable(const File& file, const platform::NetCDF::Variable& variable) {
    KRNetCDFValues v;
    const int id = variable.id;
    if (textOf(file, id, "_Unsigned") == "true") v.unsignedBits_ = bitsOf(variable.type);
    if (auto fill = numbersOf(file, id, "_FillValue"))
        v.missing_.push_back(fill->front());
    else if (auto standard = defaultFill(variable.type))
        v.missing_.push_back(*standard);
    if (auto missing = numbersOf(file, id, "missing_value"))
        v.missing_.insert(v.missing_.end(), missing->begin(), missing->end());
    // With two numbers the range wins and valid_min and valid_max are not read; a shorter one is
    // passed over for them.
    if (auto range = numbersOf(file, id, "valid_range"); range && range->size() >= 2) {
        v.validMin_ = (*range)[0];
        v.validMax_ = (*range)[1];
    } else {
        if (auto low = numbersOf(file, id, "valid_min")) v.validMin_ = low->front();
        if (auto high = numbersOf(file, id, "valid_max")) v.validMax_ = high->front();
    }
    if (auto scale = numbersOf(file, id, "scale_factor")) v.scale_ = scale->front();
    if (auto offset = numbersOf(file, id, "add_offset")) v.offset_ = offset->front();
    v.units_ = textOf(file, id, "units");
    return v;
}

void KRNetCDFValues::apply(std::vector<double>& values, std::vector<uint8_t>& mask) const {
    mask.assign(values.size(), 1);
    // Two to the power of the width, 256 for a byte: with scale 0.5 and offset 10 a stored -2
    // becomes 254 and then 137.
    const double wrap = unsignedBits_ ? std::ldexp(1.0, unsignedBits_) : 0;
    for (size_t i = 0; i < values.size(); ++i) {
        double& x = values[i];
        bool missing = std::isnan(x);
        // Compared before the wrap, because a fill value of -1 matches the stored -1 but would no
        // longer match 255.
        for (double m : missing_) missing = missing || x == m;
        if (unsignedBits_ && x < 0) x += wrap;
        missing = missing || (validMin_ && x < *validMin_) || (validMax_ && x > *validMax_);
        if (missing) {
            x = std::numeric_limits<double>::quiet_NaN();
            mask[i] = 0;
        } else {
            x = x * scale_ + offset_;
        }
    }
}
