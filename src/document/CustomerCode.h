#pragma once

// The edition that the host chose through the Company property. Some editions change small details of behaviour.
enum class CustomerCode
{
    Unlisted = -1, // behaves like None
    None = 0,
    Edition1,
    Edition2,
    Edition3,
    Edition4,
    Edition5,
    Edition6,
    Edition7,
    Edition8,
    Edition9,
    Edition10,
    Edition11,
    Edition12,
    Edition13,
    Edition14,
};

// The code of a Company text ("Edition1" to "Edition14"); case and surrounding white space do not count.
CustomerCode ParseCustomerCode(std::wstring_view company);
