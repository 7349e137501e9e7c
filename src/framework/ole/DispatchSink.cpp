#include "framework/ole/DispatchSink.h"

STDMETHODIMP CDispatchSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*, UINT*)
{
    return ComCall([&] {
        const CComPtr<IDispatch> keepAlive(this);
        std::vector<VARIANT> arguments;
        if (parameters)
            std::reverse_copy(parameters->rgvarg, parameters->rgvarg + parameters->cArgs, back_inserter(arguments));
        OnEvent(id, arguments);
    });
}
