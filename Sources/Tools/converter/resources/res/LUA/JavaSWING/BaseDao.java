package JavaSWING;

public class BaseDao {
    // resource 159
}
