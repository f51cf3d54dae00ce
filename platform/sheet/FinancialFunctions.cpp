/*
 * Computes loans and annuities, returns on cash flows, depreciation and variance for formulas.
 * Each function first reads its arguments through numbers(), numberArg() or numbersOf(); when a
 * reader returns false the function returns at once and leaves out as it is. Range checks then
 * answer with an error, and closed formulas, Newton steps or a walk over periods do the rest. The
 * annuity functions share one equation, in which pv, the payments and fv, carried to the end of
 * the term, add up to zero, so money paid and money received have opposite signs. finite() turns
 * an overflow or undefined result into #NUM!.
 */
#include "platform/sheet/FunctionSupport.h"

namespace platform::sheet::functions {

namespace {

// Arguments 0..n-1 as numbers, missing ones from defaults.
bool numbers(Evaluator& ev, Args a, int argc, Operand& out, std::initializer_list<double*> targets,
    std::initializer_list<double> defaults = {})
{
    int i = 0;
    auto fallback = defaults.begin();
    for (double* target : targets) {
        // Defaults belong to the last targets: with five targets and two defaults, indexes 3 and 4
        // take the first and second default, and earlier ones get 0.
        const int required = int(targets.size()) - int(defaults.size());
        const double def = i >= required && fallback != defaults.end() ? *(fallback + (i - required)) : 0.0;
        // Targets after a failed one are never written, and callers leave them uninitialised, so
        // they must return without reading them.
        if (!numberArg(ev, a, argc, i, *target, out, def))
            return false;
        ++i;
    }
    return true;
}

double futureValue(double rate, double nper, double pmt, double pv, double type)
{
    // The general formula divides by rate, so a zero rate is summed directly.
    if (rate == 0)
        return -(pv + pmt * nper);
    const double growth = std::pow(1 + rate, nper);
    // With type 1 each payment falls at the start of its period and earns one more period of
    // interest. Two payments of -100 at 10% with type 0 give 100 × 0.21 / 0.1 = 210.
    return -(pv * growth + pmt * (1 + rate * type) * (growth - 1) / rate);
}

// The equation of futureValue() solved for the payment: 1000 borrowed over 2 periods at 10% gives
// -(0.1 × 1210) / 0.21, about -576.19. nper must not be 0, since both branches would divide by
// zero; callers check this.
double payment(double rate, double nper, double pv, double fv, double type)
{
    if (rate == 0)
        return -(pv + fv) / nper;
    const double growth = std::pow(1 + rate, nper);
    return -(rate * (pv * growth + fv)) / ((1 + rate * type) * (growth - 1));
}

double interestPayment(double rate, double per, double nper, double pv, double fv, double type)
{
    const double pmt = payment(rate, nper, pv, fv, type);
    // A payment at the very start comes before any interest has built up.
    if (type == 1 && per == 1)
        return 0;
    // Interest is due on the balance left after per - 1 payments. For the loan of 1000 at 10% over
    // 2 periods that is -100 in period 1 and, on the remaining 523.81, about -52.38 in period 2.
    double ipmt = futureValue(rate, per - 1, pmt, pv, type) * rate;
    // With payments at the start, the balance above already includes a period of growth after the
    // last payment; dividing takes it out again.
    if (type == 1)
        ipmt /= 1 + rate;
    return ipmt;
}

Operand finite(double x)
{
    return std::isfinite(x) ? num(x) : err(ErrorCode::Num);
}

// Cash flows from the arguments: cells give their numbers, plain arguments convert.
bool cashFlows(Evaluator& ev, Args a, int first, int last, Operand& out, std::vector<double>& values)
{
    // last is exclusive: fnNpv passes 1 to argc, fnIrr just argument 0.
    return numbersOf(ev, a + first, last - first, out, values);
}

} // namespace

void fnPv(Evaluator& ev, Args a, int argc, Operand& out)
{
    double rate, nper, pmt, fv, type;
    if (!numbers(ev, a, argc, out, {&rate, &nper, &pmt, &fv, &type}, {0, 0}))
        return;
    if (rate == 0) {
        out = finite(-(fv + pmt * nper));
        return;
    }
    const double growth = std::pow(1 + rate, nper);
    // The annuity equation solved for pv: two payments of -100 at 10% are worth 210 / 1.21, about
    // 173.55.
    out = finite(-(fv + pmt * (1 + rate * type) * (growth - 1) / rate) / growth);
}

void fnFv(Evaluator& ev, Args a, int argc, Operand& out)
{
    double rate, nper, pmt, pv, type;
    if (numbers(ev, a, argc, out, {&rate, &nper, &pmt, &pv, &type}, {0, 0}))
        out = finite(futureValue(rate, nper, pmt, pv, type));
}

void fnPmt(Evaluator& ev, Args a, int argc, Operand& out)
{
    double rate, nper, pv, fv, type;
    if (!numbers(ev, a, argc, out, {&rate, &nper, &pv, &fv, &type}, {0, 0}))
        return;
    out = nper == 0 ? err(ErrorCode::Num) : finite(payment(rate, nper, pv, fv, type));
}

void fnNper(Evaluator& ev, Args a, int argc, Operand& out)
{
    double rate, pmt, pv, fv, type;
    if (!numbers(ev, a, argc, out, {&rate, &pmt, &pv, &fv, &type}, {0, 0}))
        return;
    if (rate == 0) {
        out = pmt == 0 ? err(ErrorCode::Num) : finite(-(pv + fv) / pmt);
        return;
    }
    const double k = pmt * (1 + rate * type);
    // The equation solved for (1 + rate)^nper, whose logarithm then gives nper. For rate 10%,
    // payment -576.19 and pv 1000 the ratio is -576.19 / -476.19 = 1.21, which makes 2 periods.
    const double ratio = (k - fv * rate) / (k + pv * rate);
    // A payment too small to cover the interest, such as -50 on 1000 at 10%, gives a ratio of -1,
    // which has no logarithm.
    out = ratio <= 0 ? err(ErrorCode::Num) : finite(std::log(ratio) / std::log(1 + rate));
}

void fnRate(Evaluator& ev, Args a, int argc, Operand& out)
{
    double nper, pmt, pv, fv, type, guess;
    if (!numbers(ev, a, argc, out, {&nper, &pmt, &pv, &fv, &type, &guess}, {0, 0, 0.1}))
        return;
    // Newton's method on the annuity equation.
    double r = guess;
    for (int i = 0; i < 100; ++i) {
        double f = 0;
        double df = 0;
        // Close to zero (g - 1) / r becomes 0 / 0, so the limits of the function and its slope at
        // r = 0 are used.
        if (std::fabs(r) < 1e-12) {
            f = pv + pmt * nper + fv;
            df = pv * nper + pmt * (nper * (nper - 1) / 2 + type * nper);
        } else {
            const double g = std::pow(1 + r, nper);
            const double dg = nper * std::pow(1 + r, nper - 1);
            f = pv * g + pmt * (1 + r * type) * (g - 1) / r + fv;
            df = pv * dg + pmt * type * (g - 1) / r + pmt * (1 + r * type) * (dg * r - (g - 1)) / (r * r);
        }
        if (df == 0)
            break;
        const double next = r - f / df;
        // The size of the step decides, not how close f is to zero. If r becomes NaN this test
        // keeps failing, and the loop runs out into #NUM!.
        if (std::fabs(next - r) < 1e-10) {
            out = finite(next);
            return;
        }
        r = next;
    }
    out = err(ErrorCode::Num);
}

void fnIpmt(Evaluator& ev, Args a, int argc, Operand& out)
{
    double rate, per, nper, pv, fv, type;
    if (!numbers(ev, a, argc, out, {&rate, &per, &nper, &pv, &fv, &type}, {0, 0}))
        return;
    // This also makes nper at least 1, which payment() relies on.
    if (per < 1 || per > nper) {
        out = err(ErrorCode::Num);
        return;
    }
    out = finite(interestPayment(rate, per, nper, pv, fv, type));
}

void fnPpmt(Evaluator& ev, Args a, int argc, Operand& out)
{
    double rate, per, nper, pv, fv, type;
    if (!numbers(ev, a, argc, out, {&rate, &per, &nper, &pv, &fv, &type}, {0, 0}))
        return;
    if (per < 1 || per > nper) {
        out = err(ErrorCode::Num);
        return;
    }
    // What the payment holds beyond interest: in period 1 of the 1000 loan, -576.19 + 100 =
    // -476.19.
    out = finite(payment(rate, nper, pv, fv, type) - interestPayment(rate, per, nper, pv, fv, type));
}

void fnNpv(Evaluator& ev, Args a, int argc, Operand& out)
{
    double rate = 0;
    if (!numberArg(ev, a, argc, 0, rate, out))
        return;
    std::vector<double> values;
    if (!cashFlows(ev, a, 1, argc, out, values))
        return;
    double npv = 0;
    // The first flow is already discounted by one whole period, unlike in fnIrr: 110 and 121 at
    // 10% give 100 + 100 = 200.
    for (size_t i = 0; i < values.size(); ++i)
        npv += values[i] / std::pow(1 + rate, double(i + 1));
    out = finite(npv);
}

void fnIrr(Evaluator& ev, Args a, int argc, Operand& out)
{
    std::vector<double> values;
    if (!cashFlows(ev, a, 0, 1, out, values))
        return;
    double guess = 0.1;
    if (!numberArg(ev, a, argc, 1, guess, out, 0.1))
        return;
    auto npv = [&](double r) {
        double f = 0;
        for (size_t k = 0; k < values.size(); ++k)
            f += values[k] / std::pow(1 + r, double(k));
        return f;
    };
    double r = guess;
    // At -1 or below the discount factor 1 + r is no longer positive, so the Newton search gives
    // up there.
    for (int i = 0; i < 50 && r > -1; ++i) {
        double f = 0;
        double df = 0;
        for (size_t k = 0; k < values.size(); ++k) {
            f += values[k] / std::pow(1 + r, double(k));
            // The derivative of v / (1 + r)^k is -k × v / (1 + r)^(k + 1); the first flow, with k
            // = 0, adds nothing.
            df -= double(k) * values[k] / std::pow(1 + r, double(k + 1));
        }
        if (df == 0)
            break;
        const double next = r - f / df;
        if (std::fabs(next - r) < 1e-10) {
            out = finite(next);
            return;
        }
        r = next;
    }
    // Newton's method left the range: look for a sign change and halve it.
    double lo = -0.999999;
    double hi = guess;
    while (hi < 1e6 && (npv(lo) > 0) == (npv(hi) > 0))
        hi = hi * 2 + 1;
    // Without a sign change no root is enclosed, as when every flow has the same sign.
    if ((npv(lo) > 0) == (npv(hi) > 0)) {
        out = err(ErrorCode::Num);
        return;
    }
    // The root stays between lo and hi, as mid replaces the end whose sign it shares. For a large
    // rate neighbouring doubles lie more than 1e-12 apart, and then the step count ends the loop.
    for (int i = 0; i < 200 && hi - lo > 1e-12; ++i) {
        const double mid = (lo + hi) / 2;
        if ((npv(mid) > 0) == (npv(lo) > 0))
            lo = mid;
        else
            hi = mid;
    }
    out = finite((lo + hi) / 2);
}

void fnMirr(Evaluator& ev, Args a, int argc, Operand& out)
{
    std::vector<double> values;
    double finance = 0;
    double reinvest = 0;
    if (!cashFlows(ev, a, 0, 1, out, values) || !numberArg(ev, a, argc, 1, finance, out)
        || !numberArg(ev, a, argc, 2, reinvest, out))
        return;
    const double n = double(values.size());
    double positive = 0;
    double negative = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] > 0)
            positive += values[i] / std::pow(1 + reinvest, double(i));
        else
            negative += values[i] / std::pow(1 + finance, double(i));
    }
    // The rate needs flows of both signs and at least two of them, because the root below divides
    // by n - 1.
    if (positive == 0 || negative == 0 || n < 2) {
        out = err(ErrorCode::Div0);
        return;
    }
    // The positive flows are carried to the last period and compared with the present value of the
    // negative ones. Flows -100, 0, 121 with both rates at 10% give (121 / 100)^(1/2) - 1 = 0.1.
    out = finite(std::pow(-positive * std::pow(1 + reinvest, n - 1) / negative, 1 / (n - 1)) - 1);
}

void fnSyd(Evaluator& ev, Args a, int argc, Operand& out)
{
    double cost, salvage, life, per;
    if (!numbers(ev, a, argc, out, {&cost, &salvage, &life, &per}))
        return;
    if (life <= 0 || per < 1 || per > life) {
        out = err(ErrorCode::Num);
        return;
    }
    // The weights fall evenly and add up to 1: a life of 4 gives 0.4, 0.3, 0.2 and 0.1 of the
    // amount.
    out = finite((cost - salvage) * (life - per + 1) * 2 / (life * (life + 1)));
}

namespace {

// Declining-balance depreciation of one whole period, in closed form: the balance falls by the rate each period
// and stops at the salvage value.
double decliningPeriod(double cost, double salvage, double life, double period, double factor)
{
    // The cap matters when life is shorter than factor: the first period then takes the whole
    // value down to salvage.
    const double rate = qMin(1.0, factor / life);
    const double value = qMax(cost * std::pow(1 - rate, period - 1), qMin(cost, salvage));
    // For cost 1000, salvage 100, life 5 and factor 2 the rate is 0.4. Period 1 gives 400; period
    // 5 opens at 129.6 and gives only the 29.6 left above salvage, not 51.84.
    return qMin(value * rate, qMax(0.0, value - salvage));
}

// Periods VDB walks one by one; a longer schedule is refused.
constexpr double kMaxVdbPeriods = 1e6;

} // namespace

void fnDdb(Evaluator& ev, Args a, int argc, Operand& out)
{
    double cost, salvage, life, period, factor;
    if (!numbers(ev, a, argc, out, {&cost, &salvage, &life, &period, &factor}, {2}))
        return;
    if (cost < 0 || salvage < 0 || life <= 0 || period < 1 || period > life || factor <= 0) {
        out = err(ErrorCode::Num);
        return;
    }
    out = finite(decliningPeriod(cost, salvage, life, std::floor(period), factor));
}

void fnDb(Evaluator& ev, Args a, int argc, Operand& out)
{
    double cost, salvage, life, period, month;
    if (!numbers(ev, a, argc, out, {&cost, &salvage, &life, &period, &month}, {12}))
        return;
    // One period beyond the life is allowed only when the first year is partial, since its missing
    // months fall there.
    if (cost <= 0 || salvage < 0 || life <= 0 || period < 1 || month < 1 || month > 12
        || period > life + (month < 12 ? 1 : 0)) {
        out = err(ErrorCode::Num);
        return;
    }
    // The rate is rounded to three decimals, which shows in the results: 1000000 down to 100000
    // over 6 periods gives 0.319.
    const double rate = std::round((1 - std::pow(salvage / cost, 1 / life)) * 1000) / 1000;
    // The first period covers `month` months; after it the remaining value falls by the rate each period,
    // and the period after the life covers the months left over.
    const double whole = std::floor(period);
    const double first = cost * rate * month / 12;
    double dep = first;
    if (whole >= 2) {
        // Period 2 starts right after the partial first one, hence the exponent whole - 2.
        const double remaining = (cost - first) * std::pow(1 - rate, whole - 2);
        dep = whole == std::floor(life) + 1 ? remaining * rate * (12 - month) / 12 : remaining * rate;
    }
    out = finite(dep);
}

void fnVdb(Evaluator& ev, Args a, int argc, Operand& out)
{
    double cost, salvage, life, start, end, factor;
    if (!numbers(ev, a, argc, out, {&cost, &salvage, &life, &start, &end, &factor}, {2}))
        return;
    bool noSwitch = false;
    if (argc > 6 && !boolArg(ev, a, 6, noSwitch, out))
        return;
    // The limit on end bounds the loop below and keeps its conversion to int in range.
    if (cost < 0 || salvage < 0 || life <= 0 || start < 0 || end < start || end > life || factor <= 0
        || end > kMaxVdbPeriods) {
        out = err(ErrorCode::Num);
        return;
    }
    // Whole periods: declining balance, switching to straight line once that gives more.
    double value = cost;
    double total = 0;
    bool straight = false;
    double straightAmount = 0;
    // The walk starts at period 1 even for a later start, because each period's amount depends on
    // the value left by those before.
    for (int p = 1; p <= int(std::ceil(end)); ++p) {
        double dep = 0;
        if (straight) {
            dep = straightAmount;
        } else {
            const double declining = qMin(value * factor / life, qMax(0.0, value - salvage));
            const double line = (value - salvage) / (life - p + 1);
            // Cost 1000, salvage 0, life 5, factor 2: declining gives 400, 240 and 144; in period
            // 4 it offers 86.4 against 216 / 2 = 108, so periods 4 and 5 take 108 each.
            if (!noSwitch && line > declining) {
                straight = true;
                straightAmount = line;
                dep = line;
            } else {
                dep = declining;
            }
        }
        dep = qMin(dep, qMax(0.0, value - salvage));
        value -= dep;
        // The share of this period inside [start, end].
        const double from = qMax(start, double(p - 1));
        // From 0.5 to 2 the example counts half of 400 and all of 240, 440 in total.
        const double to = qMin(end, double(p));
        if (to > from)
            total += dep * (to - from);
    }
    out = finite(total);
}

namespace {

void variance(Evaluator& ev, Args a, int argc, Operand& out, bool sample, bool root)
{
    std::vector<double> values;
    if (!numbersOf(ev, a, argc, out, values))
        return;
    const double n = double(values.size());
    // A sample needs two values because it divides by n - 1, a whole population just one.
    if (n < (sample ? 2 : 1)) {
        out = err(ErrorCode::Div0);
        return;
    }
    double mean = 0;
    for (double x : values)
        mean += x;
    mean /= n;
    double squares = 0;
    for (double x : values)
        squares += (x - mean) * (x - mean);
    // For 2, 4 and 6 the squares add up to 8: 4 as a sample, about 2.67 as a population.
    const double v = squares / (sample ? n - 1 : n);
    out = num(root ? std::sqrt(v) : v);
}

} // namespace

void fnVar(Evaluator& ev, Args a, int argc, Operand& out)
{
    variance(ev, a, argc, out, true, false);
}

void fnVarP(Evaluator& ev, Args a, int argc, Operand& out)
{
    variance(ev, a, argc, out, false, false);
}

void fnStdev(Evaluator& ev, Args a, int argc, Operand& out)
{
    variance(ev, a, argc, out, true, true);
}

void fnStdevP(Evaluator& ev, Args a, int argc, Operand& out)
{
    // For 2, 4 and 6 this gives the root of 2.67, about 1.63.
    variance(ev, a, argc, out, false, true);
}

} // namespace platform::sheet::functions
