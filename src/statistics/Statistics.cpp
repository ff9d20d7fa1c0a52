/*
 * Computes sums, means, deviations, correlation and regressions from running sums in double-double
 * arithmetic. Add takes rows one at a time and measures each value from the first row's, which
 * keeps the digits of values that lie close together. The queries combine those sums with the
 * origin, and Fit solves the normal equations of a model whose sums were gathered along the way. A
 * model has to be named to the constructor before the rows come, since rows are not kept.
 * Estimates are evaluated from the centred form of a fit, not from its displayed A, B and C.
 */
#include "statistics/Statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "format/CellNumber.h"

namespace {

constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();
// The relative rounding of a double-double operation, and of a logarithm or exponential taken
// in long double.
const double kPairUnit = std::ldexp(1.0, -104);
const double kLongUnit = std::ldexp(1.0, -63);

// A model's variable u = f(x) (or w = g(y)), taken about the first row's value so that values
// close together keep their differences: t = f(v) - f(origin), given v, the origin, their
// difference d and the origin's reciprocal.
struct Transform {
    DoubleDouble (*relative)(const DoubleDouble& v, const DoubleDouble& origin,
                             const DoubleDouble& d, const DoubleDouble& inverseOrigin);
    DoubleDouble (*absolute)(const DoubleDouble& t, const DoubleDouble& origin);  // v of t
    DoubleDouble (*value)(const DoubleDouble& origin);                            // f(origin)
    bool (*inDomain)(const DoubleDouble& v);
    double unit;        // relative rounding of t
    bool originRounds;  // t is a difference, whose rounding grows with the origin
};

const Transform kSame = {[](const DoubleDouble&, const DoubleDouble&, const DoubleDouble& d,
                            const DoubleDouble&) { return d; },
                         [](const DoubleDouble& t, const DoubleDouble& o) { return o + t; },
                         [](const DoubleDouble& o) { return o; },
                         [](const DoubleDouble&) { return true; },
                         kPairUnit,
                         true};

const Transform kLog = {[](const DoubleDouble& v, const DoubleDouble& o, const DoubleDouble& d,
                           const DoubleDouble& inverseOrigin) {
                            // ln(v) - ln(o) equals ln(1 + d/o), which does not cancel when v is
                            // close to o: for 1001 about 1000 it is Log1p(0.001). When the ratio
                            // overflows, as a tiny origin can make it, the plain difference is
                            // used.
                            const DoubleDouble ratio = d * inverseOrigin;
                            return std::isfinite(ratio.hi) ? Log1p(ratio) : Log(v) - Log(o);
                        },
                        [](const DoubleDouble& t, const DoubleDouble& o) { return o * Exp(t); },
                        [](const DoubleDouble& o) { return Log(o); },
                        [](const DoubleDouble& v) { return v.hi > 0; },
                        kLongUnit,
                        false};

// 1/v - 1/o is rewritten as -(d/o)/v, so the small difference d is used directly. For o = 2 and v
// = 4 that is -(2 * 0.5) / 4 = -0.25, and the way back gives 2 / (1 - 0.25 * 2) = 4.
const Transform kReciprocal = {
    [](const DoubleDouble& v, const DoubleDouble&, const DoubleDouble& d,
       const DoubleDouble& inverseOrigin) { return -(d * inverseOrigin) / v; },
    [](const DoubleDouble& t, const DoubleDouble& o) { return o / (DoubleDouble(1.0) + t * o); },
    [](const DoubleDouble& o) { return DoubleDouble(1.0) / o; },
    [](const DoubleDouble& v) { return v.hi != 0; },
    kPairUnit,
    true};

const Transform* const kTransforms[] = {&kSame, &kLog, &kReciprocal};
constexpr int kTransformCount = 3;

// The index serves as a bit number in m_transforms and as a subscript of the per-transform arrays,
// so t has to be one of the table's entries.
int IndexOf(const Transform* t) {
    return static_cast<int>(std::find(std::begin(kTransforms), std::end(kTransforms), t) -
                            std::begin(kTransforms));
}

// Works out the difference and the reciprocal for a single value, as the estimates need; Add
// passes ones it already has.
DoubleDouble Relative(const Transform& f, const DoubleDouble& v, const DoubleDouble& origin) {
    return f.relative(v, origin, v - origin, DoubleDouble(1.0) / origin);
}

// Each model as a polynomial w(u): its transforms, its parameter count and where A, B and C
// come from (s0, s1, s2 the polynomial's coefficients).
enum class Coefficients { SlopeIntercept, ExpInterceptSlope, Quadratic };

struct ModelForm {
    RegressionModel model;
    int params;
    const Transform* x;
    const Transform* y;
    Coefficients coefficients;
};

// FormOf takes the enumerator's value less one as the index, so the entries must stand in
// enumerator order, starting from 1. Logarithms make the curved models straight: Y = A*X^B becomes
// ln Y = ln A + B*ln X.
const ModelForm kModelForms[] = {
    {RegressionModel::Linear, 2, &kSame, &kSame, Coefficients::SlopeIntercept},
    {RegressionModel::Power, 2, &kLog, &kLog, Coefficients::ExpInterceptSlope},
    {RegressionModel::Inverse, 2, &kReciprocal, &kSame, Coefficients::SlopeIntercept},
    {RegressionModel::Logarithmic, 2, &kLog, &kSame, Coefficients::SlopeIntercept},
    {RegressionModel::Exponential, 2, &kSame, &kLog, Coefficients::ExpInterceptSlope},
    {RegressionModel::Quadratic, 3, &kSame, &kSame, Coefficients::Quadratic},
};

const ModelForm& FormOf(RegressionModel model) {
    return kModelForms[static_cast<size_t>(model) - 1];
}

// 0 for a value that its error bound cannot tell from 0.
DoubleDouble Denoised(const DoubleDouble& v, double bound) {
    // A bound that is infinite or NaN proves nothing, so the value is kept. A NaN value fails the
    // comparison and passes through too.
    return std::fabs(v.hi) <= bound && std::isfinite(bound) ? DoubleDouble(0.0) : v;
}

double Magnitude(const DoubleDouble& v) {
    return std::fabs(v.hi);
}

}  // namespace

// The weighted powers of one transform of X, shared by the models that use it, in the scaled
// variable t = (f(x) - f(x0)) * 2^-scale: the scale keeps every |t| at most 1 (it grows as rows
// come, the sums rescaled exactly by powers of two) so that no power of t overflows.
struct CStatistics::PowerSums {
    int transform = 0;
    int degree = 0;       // the highest power gathered
    bool defined = true;  // every row so far within the transform's domain
    bool scaled = false;
    int scale = 0;
    double factor = 1;  // 2^-scale
    DoubleDouble t[5];  // sum of c*t^k
    // Rows, not their counts: the rounding of a sum grows with the number of additions.
    int64_t rows = 0;
    // Not owned. They are listed here because their sums contain powers of t and must be rescaled
    // together with these.
    std::vector<FitSums*> fits;
};

// The right-hand sides of one model's normal equations.
struct CStatistics::FitSums {
    FitSums(const ModelForm& f, PowerSums& p) : form(f), powers(p) {}

    RegressionFit Solve(const DoubleDouble& x0, const DoubleDouble& y0) const;

    const ModelForm& form;
    PowerSums& powers;
    int yTransform = IndexOf(form.y);
    // The fit of more parameters on the same variables whose sums hold these (the linear
    // fit's are the quadratic's first two), or null.
    const FitSums* source = nullptr;
    bool defined = true;
    DoubleDouble z[3];  // sum of c*z*t^k, z = g(y) - g(y0)
    double zLargest = 0;
};

// Takes one row's transformed X and all its transformed Y values. A value outside a domain arrives
// as NaN: for X it ends every fit on this transform for good, for Y only the fits that use that Y
// transform.
void CStatistics::AddPowers(PowerSums& p, const DoubleDouble& tx,
                            const DoubleDouble (&zy)[kMaxTransforms], int count) {
    if (!p.defined) {
        return;
    }
    if (!std::isfinite(tx.hi)) {
        p.defined = false;
        return;
    }
    if (tx.hi != 0) {
        int e = 0;
        // frexp puts |tx| below 2^e, so dividing by 2^e gives at most 1. A tx of 5 has e = 3 and
        // becomes 0.625; if 20 follows, e = 5, and the old sum is shifted by 2 to 0.15625, which
        // is 5/32.
        std::frexp(tx.hi, &e);
        if (!p.scaled || e > p.scale) {
            // Before the first nonzero value every t was 0, so there is nothing to rescale. The
            // sums of power 0 do not depend on the scale and are left out of the loop.
            const int shift = p.scaled ? e - p.scale : 0;
            for (int k = 1; k <= p.degree && shift > 0; ++k) {
                p.t[k] = Scale(p.t[k], -k * shift);
                for (FitSums* fit : p.fits) {
                    if (k < fit->form.params) {
                        fit->z[k] = Scale(fit->z[k], -k * shift);
                    }
                }
            }
            p.scale = e;
            p.scaled = true;
            p.factor = std::ldexp(1.0, -e);
        }
    }
    // Has to come after the scale is settled, so that this row and the sums it joins share one
    // unit.
    const DoubleDouble ts = Times(tx, p.factor);
    DoubleDouble power[5];  // c*t^k
    // The row's count is carried in power 0 and so reaches all higher powers, which makes a row of
    // count 3 weigh as three equal rows.
    power[0] = static_cast<double>(count);
    p.t[0] += power[0];
    for (int k = 1; k <= p.degree; ++k) {
        power[k] = power[k - 1] * ts;
        p.t[k] += power[k];
    }
    ++p.rows;
    for (FitSums* fit : p.fits) {
        // A fit with a source reads the sums there, so adding to its own would be wasted work.
        if (!fit->defined || fit->source != nullptr) {
            continue;
        }
        const DoubleDouble& z = zy[fit->yTransform];
        if (!std::isfinite(z.hi)) {
            fit->defined = false;
            continue;
        }
        for (int k = 0; k < fit->form.params; ++k) {
            fit->z[k] += power[k] * z;
        }
        fit->zLargest = std::max(fit->zLargest, Magnitude(z));
    }
}

// Solves for the centred coefficients, estimates their error, and only then converts them to A, B
// and C. The sums are only read, so it can be called again after more rows are added.
RegressionFit CStatistics::FitSums::Solve(const DoubleDouble& x0, const DoubleDouble& y0) const {
    const RegressionFit undefined{kUndefined, kUndefined, kUndefined, {}};
    const DoubleDouble* t = powers.t;
    const int scale = powers.scale;
    const int64_t rows = powers.rows;
    const FitSums& sums = source != nullptr ? *source : *this;
    const DoubleDouble* z = sums.z;
    const double zLargest = sums.zLargest;
    // No rows have reached the sums for an empty list, nor for one-variable data, since Add
    // returns before the fits there.
    if (!sums.defined || !powers.defined || rows == 0) {
        return undefined;
    }
    const int n = form.params;
    // Gauss-Jordan with partial pivoting on [G | rhs | I]: the solution and G's inverse, whose
    // norm bounds how much the rounding of the sums can move the solution.
    DoubleDouble m[3][7];
    for (int j = 0; j < n; ++j) {
        for (int k = 0; k < n; ++k) {
            // Entry j, k of the normal equations is the sum of t^(j+k), so a line needs powers up
            // to 2 and a quadratic up to 4.
            m[j][k] = t[j + k];
            m[j][n + 1 + k] = j == k ? 1.0 : 0.0;
        }
        m[j][n] = z[j];
    }
    const int width = 2 * n + 1;
    for (int k = 0; k < n; ++k) {
        int pivot = k;
        for (int i = k + 1; i < n; ++i) {
            if (Magnitude(m[i][k]) > Magnitude(m[pivot][k])) {
                pivot = i;
            }
        }
        // A copy, because the division below overwrites the pivot element itself while the rest of
        // the row still needs it.
        const DoubleDouble p = m[pivot][k];
        // Written as a negated comparison so that NaN is refused along with 0. A zero pivot means
        // the rows do not determine the coefficients.
        if (!(Magnitude(p) > 0) || !std::isfinite(p.hi)) {
            return undefined;
        }
        for (int j = 0; j < width; ++j) {
            std::swap(m[pivot][j], m[k][j]);
        }
        for (int j = 0; j < width; ++j) {
            m[k][j] = m[k][j] / p;
        }
        for (int i = 0; i < n; ++i) {
            if (i != k) {
                // Copied for the same reason: the loop clears m[i][k] on its way along the row.
                const DoubleDouble f = m[i][k];
                for (int j = 0; j < width; ++j) {
                    m[i][j] = m[i][j] - f * m[k][j];
                }
            }
        }
    }
    double normG = 0, normInverse = 0, aSum = 0;
    DoubleDouble a[3];
    for (int j = 0; j < n; ++j) {
        double g = 0, inverse = 0;
        for (int k = 0; k < n; ++k) {
            g += Magnitude(t[j + k]);
            inverse += Magnitude(m[j][n + 1 + k]);
        }
        // Both norms are the largest row sum of magnitudes. Their product is the condition number,
        // the factor by which relative errors in the sums can grow in the solution.
        normG = std::max(normG, g);
        normInverse = std::max(normInverse, inverse);
        a[j] = m[j][n];
        aSum += Magnitude(a[j]);
    }

    // The error bound of the centred coefficients: the rounding of the sums and of the data's
    // own values, carried through the conditioning of the normal equations.
    const Transform& fx = *form.x;
    const Transform& fy = *form.y;
    const DoubleDouble u0 = fx.value(x0);
    const DoubleDouble w0 = fy.value(y0);
    const DoubleDouble lambda = Scale(u0, -scale);  // the origin in units of t
    const double l = Magnitude(lambda);
    const double sumUnit = static_cast<double>(rows + 8) * kPairUnit;
    // A difference carries the rounding of the values it was taken from. With X from 1000 to 1001
    // the scale is 1 and l is 500, so the relative error of t counts 501 times.
    const double tUnit = fx.unit * (fx.originRounds ? 1 + l : 1);
    const double zError = fy.unit * (fy.originRounds ? Magnitude(y0) + zLargest : zLargest);
    const double e = normG * normInverse * ((sumUnit + tUnit) * (aSum + zLargest) + zError);
    // Clears noise while the coefficients are still centred, so a slope that is only rounding does
    // not get multiplied by a large origin below.
    for (int j = 0; j < n; ++j) {
        a[j] = Denoised(a[j], e);
    }

    // Back to the monomial coefficients s0 + s1*u (+ s2*u^2), each with its own bound.
    const double a0 = Magnitude(a[0]), a1 = Magnitude(a[1]), a2 = Magnitude(a[2]);
    const double w = Magnitude(w0);
    const double size = std::ldexp(1.0, scale);
    DoubleDouble s[3];
    double bound[3] = {};
    if (n == 2) {
        // Substitutes t = u * 2^-scale - lambda. The rows (1, 3) and (3, 7) give scale 2, t = 0
        // and 0.5, a0 = 0 and a1 = 8; lambda is 0.25, so the slope is 8/4 = 2 and the intercept 3
        // - 8 * 0.25 = 1.
        s[1] = Scale(a[1], -scale);
        s[0] = w0 + a[0] - a[1] * lambda;
        bound[1] = e / size + kPairUnit * Magnitude(s[1]);
        // The intercept gathers the errors of everything it is made of, and the slope's share
        // grows with l, the distance from the origin back to u = 0.
        bound[0] = e * (1 + l) + kPairUnit * (w + a0 + a1 * l) + fx.unit * a1 * l + fy.unit * w;
    } else {
        s[2] = Scale(a[2], -2 * scale);
        // Expanding a2 * (u * 2^-scale - lambda)^2 adds -2 * a2 * lambda to the linear term and a2
        // * lambda^2 to the constant.
        s[1] = Scale(a[1] - DoubleDouble(2.0) * a[2] * lambda, -scale);
        s[0] = w0 + a[0] - a[1] * lambda + a[2] * lambda * lambda;
        bound[2] = e / size / size + kPairUnit * Magnitude(s[2]);
        bound[1] = (e * (1 + 2 * l) + kPairUnit * a1 + (kPairUnit + fx.unit) * 2 * a2 * l) / size;
        bound[0] = e * (1 + l + l * l) + kPairUnit * (w + a0 + a1 * l + a2 * l * l) +
                   fx.unit * (a1 * l + 2 * a2 * l * l) + fy.unit * w;
    }
    for (int j = 0; j < n; ++j) {
        s[j] = Denoised(s[j], bound[j]);
    }

    RegressionFit fit;
    switch (form.coefficients) {
        case Coefficients::SlopeIntercept:
            fit.a = s[1].ToDouble();
            fit.b = s[0].ToDouble();
            break;
        case Coefficients::ExpInterceptSlope:
            // The line was fitted to ln Y, so its intercept is ln A. The slope is B as it stands.
            fit.a = Exp(s[0]).ToDouble();
            fit.b = s[1].ToDouble();
            break;
        case Coefficients::Quadratic:
            fit.a = s[2].ToDouble();
            fit.b = s[1].ToDouble();
            fit.c = s[0].ToDouble();
            break;
    }
    // The centred coefficients are kept beside A, B and C because the estimates use them: they
    // avoid the cancellation that a large origin causes in the expanded form.
    fit.centred.valid = true;
    fit.centred.model = form.model;
    fit.centred.x0 = x0;
    fit.centred.y0 = y0;
    fit.centred.scale = scale;
    for (int j = 0; j < n; ++j) {
        fit.centred.p[j] = a[j];
    }
    fit.centred.error = e;
    return fit;
}

// ModelInfo indexes this list by the enumerator's value less one, so its order is bound to the
// enumerators just as that of kModelForms. It is built at the first call and stays for the
// program's life.
const std::vector<RegressionModelInfo>& RegressionModels() {
    static const std::vector<RegressionModelInfo> models = {
        {RegressionModel::Linear, "Linear : A*X+B", "Lin", "lin"},
        {RegressionModel::Power, "Power : A*X^B", "Pow", "pow"},
        {RegressionModel::Inverse, "Inverse : A/X+B", "Inv", "inv"},
        {RegressionModel::Logarithmic, "Logarithmic : A*ln(X)+B", "Log", "log"},
        {RegressionModel::Exponential, "Exponential : A*exp(B*X)", "Exp", "exp"},
        {RegressionModel::Quadratic, "Quadratic : A*X^2+B*X+C", "Quad", "quad"},
    };
    return models;
}

const RegressionModelInfo& ModelInfo(RegressionModel model) {
    return RegressionModels()[static_cast<size_t>(model) - 1];
}

// Sets up the sums before any row is added. A model named twice is taken once, and models with the
// same transform of X share one PowerSums.
CStatistics::CStatistics(int variables, const std::vector<RegressionModel>& models)
    : m_variables(variables) {
    for (RegressionModel model : models) {
        const bool known = std::any_of(m_fits.begin(), m_fits.end(),
                                       [model](const auto& f) { return f->form.model == model; });
        if (known) {
            continue;
        }
        const ModelForm& form = FormOf(model);
        const int x = IndexOf(form.x);
        auto powers = std::find_if(m_powers.begin(), m_powers.end(),
                                   [x](const auto& p) { return p->transform == x; });
        if (powers == m_powers.end()) {
            // Each PowerSums has its own allocation, so the references held by the fits stay good
            // when the vector grows.
            m_powers.push_back(std::make_unique<PowerSums>());
            m_powers.back()->transform = x;
            powers = m_powers.end() - 1;
        }
        (*powers)->degree = std::max((*powers)->degree, 2 * (form.params - 1));
        m_fits.push_back(std::make_unique<FitSums>(form, **powers));
        (*powers)->fits.push_back(m_fits.back().get());
        // One bit per transform, X in the first mask and Y in the second, so Add computes just
        // those in use. With all six models the masks are 7 and 3.
        m_transforms[0] |= 1u << x;
        m_transforms[1] |= 1u << IndexOf(form.y);
    }
    // Runs after all fits exist, so the order of the models does not matter. With these forms only
    // the linear fit finds a source, and only if the quadratic was asked for as well.
    for (const auto& fit : m_fits) {
        for (const FitSums* other : fit->powers.fits) {
            if (other->yTransform == fit->yTransform && other->form.params > fit->form.params &&
                other->source == nullptr) {
                fit->source = other;
            }
        }
    }
}

namespace {

std::vector<RegressionModel> EveryModel() {
    std::vector<RegressionModel> models;
    for (const RegressionModelInfo& m : RegressionModels()) {
        models.push_back(m.model);
    }
    return models;
}

}  // namespace

CStatistics::CStatistics(const CStatList& list) : CStatistics(list, EveryModel()) {}

CStatistics::CStatistics(const CStatList& list, const std::vector<RegressionModel>& models)
    : CStatistics(list.Variables(), models) {
    for (const StatRowView row : list.Rows()) {
        AddTexts(row.x, row.y, row.count);
    }
}

// Defined here because unique_ptr needs the complete PowerSums and FitSums to delete them.
CStatistics::~CStatistics() = default;

void CStatistics::AddTexts(std::string_view x, std::string_view y, int count) {
    Add(ParseDoubleDouble(x), m_variables == 2 ? ParseDoubleDouble(y) : DoubleDouble(), count);
}

void CStatistics::AddNumberTexts(std::string_view x, std::string_view y, int count) {
    Add(ParseNumberText(x), m_variables == 2 ? ParseNumberText(y) : DoubleDouble(), count);
}

// cd is d times the row's count, passed in because the caller needs it for the products as well.
void CStatistics::AddToColumn(Column& column, const DoubleDouble& v, const DoubleDouble& d,
                              const DoubleDouble& cd) {
    column.d1 += cd;
    column.d2 += cd * d;
    column.largest = std::max(column.largest, Magnitude(v));
    // Three distinct values are enough to decide whether a fit or a correlation exists, so the
    // search stays short however long the list is. The values 1, 1, 2, 1, 3, 4 leave 1, 2 and 3.
    if (column.distinctCount < 3 &&
        std::none_of(column.distinct, column.distinct + column.distinctCount,
                     [&v](const DoubleDouble& seen) { return seen == v; })) {
        column.distinct[column.distinctCount++] = v;
    }
}

// Adds one row to all sums. The first row fixes the origins, and all later differences depend on
// them, so they must not change afterwards.
void CStatistics::Add(const DoubleDouble& x, const DoubleDouble& y, int count) {
    if (m_rows == 0) {
        for (int column = 0; column < 2; ++column) {
            Column& c = m_column[column];
            c.origin = column == 0 ? x : y;
            // Not finite for an origin of 0, but only the logarithm and the reciprocal read it,
            // and a first value of 0 is outside both domains, which already makes their fits
            // undefined.
            c.inverseOrigin = DoubleDouble(1.0) / c.origin;
        }
    }
    m_n += count;
    ++m_rows;
    const double c = count;
    const DoubleDouble dx = x - m_column[StatColumn::kX].origin;
    const DoubleDouble cdx = count == 1 ? dx : dx * c;
    AddToColumn(m_column[StatColumn::kX], x, dx, cdx);
    if (m_variables == 1) {
        return;
    }
    const DoubleDouble dy = y - m_column[StatColumn::kY].origin;
    AddToColumn(m_column[StatColumn::kY], y, dy, count == 1 ? dy : dy * c);
    m_dxy += cdx * dy;
    if (m_fits.empty()) {
        return;
    }
    // Each transform of each column once, for all the models that use it.
    const DoubleDouble* v[2] = {&x, &y};
    const DoubleDouble* d[2] = {&dx, &dy};
    DoubleDouble variables[2][kMaxTransforms];
    for (int column = 0; column < 2; ++column) {
        const Column& col = m_column[column];
        for (int k = 0; k < kTransformCount; ++k) {
            if (m_transforms[column] & (1u << k)) {
                const Transform& f = *kTransforms[k];
                // The domain is tested on the value itself and a miss is passed on as NaN, which
                // AddPowers reads as undefined.
                variables[column][k] =
                    f.inDomain(*v[column])
                        ? f.relative(*v[column], col.origin, *d[column], col.inverseOrigin)
                        : DoubleDouble(kUndefined);
            }
        }
    }
    for (const auto& powers : m_powers) {
        // The Y values go over as a whole array, because fits that share a transform of X may use
        // different ones of Y.
        AddPowers(*powers, variables[0][powers->transform], variables[1], count);
    }
}

// The rounding that a sum over the rows can gather when its terms reach the given magnitude.
// Values that should cancel, such as 0.1, 0.2 and -0.3, then sum to 0 and not to a tiny remainder.
double CStatistics::Bound(double magnitude) const {
    return static_cast<double>(m_rows + 4) * kPairUnit * magnitude;
}

// Adds the origin back once for each counted value. A 10 with count 2 and a 13 with count 1 have
// origin 10, N = 3 and d1 = 3, so the sum is 30 + 3 = 33.
double CStatistics::Sum(int column) const {
    const Column& c = m_column[column];
    const double n = static_cast<double>(m_n);
    return Denoised(DoubleDouble(n) * c.origin + c.d1, Bound(n * c.largest)).ToDouble();
}

double CStatistics::SumSquares(int column) const {
    const Column& c = m_column[column];
    const DoubleDouble n = static_cast<double>(m_n);
    // The expansion of c * (origin + d)^2 summed over the rows. The same two rows give 300 + 60 +
    // 9 = 369, which is 2 * 100 + 169.
    return (n * c.origin * c.origin + DoubleDouble(2.0) * c.origin * c.d1 + c.d2).ToDouble();
}

double CStatistics::Mean(int column) const {
    const Column& c = m_column[column];
    if (m_n == 0) {
        return kUndefined;
    }
    const DoubleDouble mean = c.origin + c.d1 / DoubleDouble(static_cast<double>(m_n));
    return Denoised(mean, Bound(c.largest)).ToDouble();
}

double CStatistics::SumXY() const {
    const Column& x = m_column[StatColumn::kX];
    const Column& y = m_column[StatColumn::kY];
    const double n = static_cast<double>(m_n);
    // The product (x0 + dx) * (y0 + dy) multiplied out and summed, so the rows need not be visited
    // again.
    const DoubleDouble s =
        DoubleDouble(n) * x.origin * y.origin + x.origin * y.d1 + y.origin * x.d1 + m_dxy;
    return Denoised(s, Bound(n * x.largest * y.largest)).ToDouble();
}

// The sum of squared deviations from the mean. For 1000001, 1000002 and 1000003, d1 is 3 and d2 is
// 5, so it is 5 - 9/3 = 2, with no large squares to subtract. Rounding can push a zero result
// slightly below 0, which would give the square root a negative argument.
DoubleDouble CStatistics::Squares(int column) const {
    const Column& c = m_column[column];
    const DoubleDouble q = c.d2 - c.d1 * c.d1 / DoubleDouble(static_cast<double>(m_n));
    return q.hi < 0 ? DoubleDouble(0.0) : q;
}

double CStatistics::Deviation(int column, bool sample) const {
    const double n = static_cast<double>(m_n);
    // N counts repeated values, so one row of count 5 has a sample deviation of 0, while a single
    // value has divisor 0 and none.
    const double divisor = sample ? n - 1 : n;
    // Without data (an empty file) there is no deviation, not 0 / -1.
    if (!(divisor > 0)) {
        return kUndefined;
    }
    return Sqrt(Squares(column) / DoubleDouble(divisor)).ToDouble();
}

double CStatistics::Correlation() const {
    // With only one distinct X or Y a sum of squares is 0 and the quotient has no meaning. The
    // test is on the values, since rounding could leave the sums slightly off 0.
    if (m_column[StatColumn::kX].distinctCount < 2 || m_column[StatColumn::kY].distinctCount < 2) {
        return kUndefined;
    }
    const DoubleDouble qxy = m_dxy - m_column[StatColumn::kX].d1 * m_column[StatColumn::kY].d1 /
                                         DoubleDouble(static_cast<double>(m_n));
    // Taking the roots before multiplying keeps the product in range where that of the two sums
    // could overflow. Rounding may carry r just past 1 for points exactly on a line, hence the
    // clamp.
    const double r = (qxy / (Sqrt(Squares(0)) * Sqrt(Squares(1)))).ToDouble();
    return std::isnan(r) ? r : std::clamp(r, -1.0, 1.0);
}

// Undefined for a model that was not given to the constructor, and for fewer distinct X values
// than the model has parameters: two for the lines, three for the quadratic.
RegressionFit CStatistics::Fit(RegressionModel model) const {
    for (const auto& fit : m_fits) {
        if (fit->form.model == model) {
            if (m_column[StatColumn::kX].distinctCount < fit->form.params) {
                break;
            }
            return fit->Solve(m_column[StatColumn::kX].origin, m_column[StatColumn::kY].origin);
        }
    }
    return {kUndefined, kUndefined, kUndefined, {}};
}

namespace {

// The polynomial of a fit at t: w - g(y0).
DoubleDouble CentredValue(const CentredFit& f, const DoubleDouble& t) {
    return f.p[0] + t * (f.p[1] + t * f.p[2]);
}

}  // namespace

// The fit must have been made for this model, since its coefficients mean nothing under other
// transforms. For the rows (1, 3) and (3, 7), X = 5 gives t = 4/4 = 1, a centred value of 8 and so
// Y = 3 + 8 = 11.
double EstimateY(RegressionModel model, const RegressionFit& fit, double x) {
    const CentredFit& f = fit.centred;
    if (!f.valid || f.model != model) {
        return kUndefined;
    }
    const ModelForm& form = FormOf(model);
    const DoubleDouble t = Scale(Relative(*form.x, x, f.x0), -f.scale);
    return form.y->absolute(CentredValue(f, t), f.y0).ToDouble();
}

double EstimateX(RegressionModel model, const RegressionFit& fit, double y) {
    const CentredFit& f = fit.centred;
    if (!f.valid || f.model != model || model == RegressionModel::Quadratic) {
        return kUndefined;
    }
    const ModelForm& form = FormOf(model);
    // The same steps backwards: Y = 11 gives 8, divided by the slope 8 is t = 1, and scaled by 4
    // and added to 1 is X = 5. The quadratic is excluded above because it has two answers.
    const DoubleDouble t = (Relative(*form.y, y, f.y0) - f.p[0]) / f.p[1];
    return form.x->absolute(Scale(t, f.scale), f.x0).ToDouble();
}

namespace {

// The roots (-B + root) / 2A and (-B - root) / 2A of the fit in its own variable, the one that
// would cancel computed from the product of the roots instead; then shifted back to X.
void QuadraticRoots(const RegressionFit& fit, double y, double& x1, double& x2) {
    const CentredFit& f = fit.centred;
    x1 = x2 = kUndefined;
    if (!f.valid || f.model != RegressionModel::Quadratic) {
        return;
    }
    const DoubleDouble& a = f.p[2];
    const DoubleDouble& b = f.p[1];
    // Moving y to the left side turns the fit into a*t^2 + b*t + c = 0, with y measured from y0
    // like the fitted values.
    const DoubleDouble c = f.p[0] - (DoubleDouble(y) - f.y0);
    const DoubleDouble d = b * b - DoubleDouble(4.0) * a * c;
    // A discriminant within its rounding is a double root: its square root would turn the
    // rounding into a visible split of the root.
    const double e = f.error;
    const double mb = Magnitude(b), ma = Magnitude(a), mc = Magnitude(c);
    // Each coefficient may be off by e, so b*b can move by about 2*|b|*e and 4*a*c by 4*(|a| +
    // |c|)*e. The last term covers the rounding of the subtraction itself.
    const double dError = 2 * mb * e + 4 * (ma + mc) * e + 4 * e * e +
                          kPairUnit * (mb * mb + 4 * ma * (mc + Magnitude(f.y0) + std::fabs(y)));
    // A discriminant clearly below 0 means the curve never reaches y, and both roots stay
    // undefined. NaN ends here too.
    if (!(d.hi >= -dError)) {
        return;
    }
    DoubleDouble t1, t2;
    if (d.hi <= dError) {
        t1 = t2 = ma > 0 ? -b / Scale(a, 1) : DoubleDouble(kUndefined);
    } else if (b.hi >= 0) {
        // b and the root have the same sign here, so their sum does not cancel. For t^2 + 3t + 2,
        // d is 1 and q is -2, giving t1 = 2 / -2 = -1 and t2 = -2. When a is 0, c / q is still the
        // root of the remaining line.
        const DoubleDouble q = Scale(-(b + Sqrt(d)), -1);
        t1 = c / q;
        t2 = q / a;
    } else {
        // With b negative it is the other root that adds without cancelling. For t^2 - 3t + 2, q
        // is 2, so t1 = 2 and t2 = 2 / 2 = 1; t1 remains the root taken with the plus sign.
        const DoubleDouble q = Scale(Sqrt(d) - b, -1);
        t1 = q / a;
        t2 = c / q;
    }
    // The scale is a positive factor, so the roots keep their order: X1 is the larger one when A
    // is positive and the smaller one when A is negative.
    x1 = (f.x0 + Scale(t1, f.scale)).ToDouble();
    x2 = (f.x0 + Scale(t2, f.scale)).ToDouble();
}

}  // namespace

double EstimateX1(const RegressionFit& fit, double y) {
    double x1 = 0, x2 = 0;
    QuadraticRoots(fit, y, x1, x2);
    return x1;
}

double EstimateX2(const RegressionFit& fit, double y) {
    double x1 = 0, x2 = 0;
    QuadraticRoots(fit, y, x1, x2);
    return x2;
}

// The coefficients go through ValueText, so the equation does not follow the display settings. The
// shape of each text matches the model's formula in RegressionModels.
std::string EquationText(RegressionModel model, const RegressionFit& f) {
    const std::string a = CStatList::ValueText(f.a);
    const std::string b = CStatList::ValueText(f.b);
    switch (model) {
        case RegressionModel::Linear:
            return a + "*X+" + b;
        case RegressionModel::Power:
            return a + "*X^" + b;
        case RegressionModel::Inverse:
            return a + "/X+" + b;
        case RegressionModel::Logarithmic:
            return a + "*ln(X)+" + b;
        case RegressionModel::Exponential:
            return a + "*exp(" + b + "*X)";
        case RegressionModel::Quadratic:
            return a + "*X^2+" + b + "*X+" + CStatList::ValueText(f.c);
    }
    return {};
}
