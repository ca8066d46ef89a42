// Program entry. The start-up issue replaces this with the real start-up order.
#include <cstdio>

int main(int argc, char** argv)
{
    std::printf("Quorvane runtime\n");
    return 0;
}
