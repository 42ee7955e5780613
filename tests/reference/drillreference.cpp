#include "reference/drillreference.h"

#include "core/codepage.h"
#include "runtime/machine.h"

#include <algorithm>
#include <cmath>

namespace reference {
namespace {

struct Operation {
    const char* sign;
    double (*apply)(double, double);
};

const Operation operations[] = {
    {"+", [](double a, double b) { return a + b; }},
    {"-", [](double a, double b) { return a - b; }},
    {"*", [](double a, double b) { return a * b; }},
    {"/", [](double a, double b) { return std::trunc(a / b); }},
};

constexpr const char* menu = "1 =sčítání, 2 =odčítání, 3 =násobení, 4 =dělení";
constexpr const char* badNumber = "napsal jsi špatné číslo.";
constexpr const char* repeatQuestion = "chceš počítat ještě jednou? 0 =ano, 1 =ne.";

// An operand from 1 to largest, each value equally likely. A largest below 1 counts as 1, so
// that no operand is 0 or negative and no division by zero can arise.
double operand(runtime::Machine& machine, double largest) {
    return std::trunc(machine.rnd(1) * std::max(largest, 1.0)) + 1;
}

bool isOperation(double choice) {
    return choice == 1 || choice == 2 || choice == 3 || choice == 4;
}

}  // namespace

void drillProgram(runtime::Machine& machine) {
    // The program's texts are written here in UTF-8 and printed as the run time's Windows-1250;
    // separators and input modes keep the numbers of the program this transcribes.
    const auto print = [&machine](const char* text, std::uint8_t separator) {
        machine.printtext(core::utf8ToCp1250(text), static_cast<runtime::PrintEnd>(separator));
    };
    const auto printnumber = [&machine](std::uint8_t separator, double value) {
        machine.printnumber(static_cast<runtime::PrintEnd>(separator), value);
    };
    const auto inputnumber = [&machine](double& target, std::uint8_t mode) {
        machine.inputnumber(target, static_cast<runtime::InputMode>(mode));
    };
    machine.rnd(-1);
    double choice = 0;
    double count = 0;
    double largest = 0;

    print("tento program ti bude zadávat různé příklady a tvým úkolem je vypočítat je.", 0);
    print("při dělení zaokrouhluj výsledky na jednotky.", 0);
    print("program napsali autoři Pavena Basicu.", 0);
    print("vyber si:", 0);

    for (;;) {
        double points = 0;
        double wrong = 0;
        double right = 0;
        count = 0;

        print(menu, 0);
        inputnumber(choice, 0);
        while (!isOperation(choice)) {
            print(badNumber, 0);
            print(menu, 0);
            inputnumber(choice, 0);
        }
        const Operation& operation = operations[static_cast<int>(choice) - 1];

        print("kolik chceš příkladů?", 0);
        inputnumber(count, 0);
        print("jaké největší číslo mohu použít?", 0);
        inputnumber(largest, 0);

        double asked = 0;
        for (double index = 1; index <= count; ++index) {
            const double a = operand(machine, largest);
            const double b = operand(machine, largest);
            const double result = operation.apply(a, b);
            print("kolik je ", 1);
            printnumber(1, a);
            print(operation.sign, 1);
            printnumber(0, b);
            print(" ", 0);
            inputnumber(choice, 0);
            if (choice == result) {
                print("správně.", 0);
                right += 1;
                points += 1;
            } else {
                print("špatně. správný výsledek je ", 1);
                printnumber(1, result);
                print(".", 0);
                wrong += 1;
                points += 5;
            }
            asked = index;
        }

        print("vyhodnocení.", 0);
        print("dostal jsi ", 1);
        printnumber(1, count);
        print(" příkladů.", 0);
        print("vypočítal jsi správně ", 1);
        printnumber(1, right);
        print(" a špatně ", 1);
        printnumber(1, wrong);
        print(".", 0);
        // The mark is over the exercises really asked: a fractional count would otherwise
        // give marks below 1, and without a single exercise there is nothing to mark.
        if (asked > 0) {
            print("hodnotím známkou ", 1);
            printnumber(0, std::trunc(points / asked));
        }

        print(repeatQuestion, 0);
        inputnumber(choice, 0);
        // Only 0 and the numbers above it are answers; anything else is asked again.
        while (choice < 0) {
            print(badNumber, 0);
            print(repeatQuestion, 0);
            inputnumber(choice, 0);
        }
        if (choice > 0) {
            print("konec programu.", 0);
            return;
        }
    }
}

}  // namespace reference
