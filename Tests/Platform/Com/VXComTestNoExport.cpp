// A shared object that is no plug-in: it lacks the creation function.
extern "C" int VXComTestSomethingElse()
{
    return 1;
}
